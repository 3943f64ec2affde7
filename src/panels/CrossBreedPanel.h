// The breeding lab's panel (panel 108), opened by the lab's "breed-start" with the lab selected
// ([12, lab index]). The player's dragons stand twice, in a left and a right table of the same
// rows; one dragon chosen on each side enables the breed button, which draws the child by the
// cross rule, stores the breeding and starts the lab's timer, then closes the panel.
//
// Rules it keeps:
// - A dragon below level 4, a parent of a running breeding, or the one chosen on the other side is
//   unavailable: greyed, and never chosen (below level 4 a tap asks whether to level it up).
// - During a type-51 tutorial goal only its two dragons can be chosen, the first on the left and
//   the second on the right, each once, with arrows on them and then on the breed button; the
//   close button does nothing while any tutorial goal is pending.
// - The cross rule: the lab's own candidates for the pair, then the breedable dragons that match
//   the cross (kept twice when in both), else those of a parent's own pair; none gives 3001. The
//   draw takes one 32-bit random number modulo the weights' sum and the first candidate whose
//   running total reaches it; a sum of 0 or less keeps the child drawn before.
// - Closing clears the preselection of a dragon panel's breed button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class BreedLab;
class DBFighterAttributes;
class DBMyProduct;
class DBProduct;
class SpineObject;

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class CrossBreedPanel : public StorePanel,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate,
                        public AlertViewDelegate {
  public:
    static constexpr const char* kName = "CrossBreedPanel";
    static constexpr int kPanelId = 108;
    static constexpr int kDefaultOffspring = 3001;
    static constexpr int kLevelAlertTag = 1;

    ~CrossBreedPanel() override;
    static CrossBreedPanel* create();
    bool init() override;
    std::string getTypeName() const override { return kName; }
    // The open panel, or null.
    static CrossBreedPanel* sharedManager();
    // Tells the HUD how panel 108 opens.
    static void registerPanel();
    // Opens panel 108 through the HUD; while the HUD's router does not name the panel yet, the
    // panel opens itself on the HUD.
    static void openFromHud();

    // A dragon's (element, first further element); a further text that does not start with a
    // number reads 0.
    static std::pair<int, int> elementPair(const DBProduct& product);
    static bool matchesCross(const DBProduct& candidate, const DBProduct& left, const DBProduct& right);
    static bool matchesParentPair(const DBProduct& candidate, const DBProduct& left, const DBProduct& right);
    // The candidates of a pair, in draw order: the lab's list first, then `breedable`'s cross
    // matches, else its parent-pair matches. Empty: the child is 3001.
    static std::vector<const DBProduct*> candidates(const DBProduct& left, const DBProduct& right,
                                                    const std::vector<std::unique_ptr<DBProduct>>& labList,
                                                    const std::vector<std::shared_ptr<DBProduct>>& breedable);
    // The product id the draw `random` picks, or `current` when the weights add to 0 or less.
    static int drawChild(const std::vector<const DBProduct*>& candidates, uint32_t random, int current);

    void loadData();
    void loadTableView();
    void loadBreedDefault();
    engine::TableView* newTableView();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    // A tap on row `row` of the left (or right) table.
    void touchRow(bool left, int row);

    void crossCallBack(engine::Ref* sender);
    void removeFromParentAndCleanup(bool cleanup) override;
    void newBreedCallBack(engine::Ref* sender);
    void setBreedProduct();
    void startBreed();
    void levelRequreidAlert(int index);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void loadLeftProduct();
    void loadRightProduct();
    void setBreedProductsWork();
    void showArrowSprite(engine::Node* cell);
    // 2 below level 4, 3 a parent of a running breeding, else 0.
    int activeProductCondition(int row) const;
    void noBreedInformation() {}
    void loadNoRightBreed() {}

    // The busy lab's finish-now view; nothing in the panel opens it.
    void loadInstantButton();
    void loadProducts();
    void instantCallBack(engine::Ref* sender);
    void updateTimeLabel(float dt);

    void closePanel();

    int labIndex = -1;
    std::vector<std::shared_ptr<DBMyProduct>> ownedDragons;
    std::vector<std::shared_ptr<DBProduct>> ownedDragonProducts;
    std::vector<int> leftRows;
    std::vector<int> rightRows;
    int leftSelection = -1;
    int rightSelection = -1;
    std::vector<std::unique_ptr<DBFighterAttributes>> breedableAttributes;
    std::vector<std::shared_ptr<DBProduct>> breedableProducts;
    int childProductId = 0;
    int pendingDragonIndex = -1;
    int breedIndex = -1;
    int breedDuration = 0;
    int breedTimeLeft = 0;

    engine::TableView* leftTable = nullptr;
    engine::TableView* rightTable = nullptr;
    SpineObject* leftParent = nullptr;
    SpineObject* rightParent = nullptr;
    engine::MenuItemSprite* breedButton = nullptr;
    engine::Menu* breedMenu = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Label* timeLabel = nullptr;

  private:
    bool isUnavailable(bool left, int row) const;
    bool isBusyParent(int myProductId) const;
    void refreshRow(int row);
    // The two product ids of a current type-51 tutorial goal; false when none is current.
    static bool breedGoalTargets(int& first, int& second);
    BreedLab* lab() const;
};
