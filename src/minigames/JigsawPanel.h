// The jigsaw panel: the current puzzle's picture under black, puzzle-shaped covers, the player's
// keys, and the ways to get keys back. A tap on a covered piece spends a key: the key flies to
// the piece and the piece opens.
//
// Rules it keeps:
// - Two forms. From the HUD button it fills the window, shows the dragon's values and the list
//   of the five puzzle dragons, and a free key comes back by its one-hour timer or for a video.
//   From the start-up queue it is a small window with the board and the keys only, and with no
//   key left it offers three keys for 20 gems.
// - One piece opens at a time: a tap while a key is on its way does nothing.
// - A reveal writes the puzzle's state before the spent key, in the same frame, so a kill never
//   leaves a spent key without its piece.
// - After the last piece a banner pulses and the panel reopens in full form, where the finished
//   dragon waits in the list to be placed as an egg in a nursery.
// - The keys live in the settings store; the panel keeps a copy that it writes on every change.
// - Whatever its form, closing the panel asks the start-up queue for its next popup.
#pragma once

#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class LayerColor;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class JigsawData;

class JigsawPanel : public StorePanel,
                    public VideoAdsDelegate,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate,
                    public AlertViewDelegate {
  public:
    ~JigsawPanel() override;
    static JigsawPanel* create();
    void removeFromParentAndCleanup(bool cleanup) override;
    bool init() override;

    // A rewarded video was watched to its end.
    void provideContentForViewAdd(std::string text) override;

    // The dragon list.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override {}
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override {}
    // The nursery-full notice has only "OK".
    void alertViewCallBack(int alertTag, int buttonIndex) override {}

    void loadBoard();
    void loadKeys();
    void loadWatchAds();
    void loadBucksClaim();
    void updateKeys();
    void updateTimeLeft(float dt);
    void itemsClaimCallBack(engine::Ref* sender);
    void watchAdsCallBack(engine::Ref* sender);
    void getBucksCallBack(engine::Ref* sender);
    void loadUnlockPiece();
    void unlockCompleteFinal();
    engine::Vec2 getKeysPosition(int slot) const;
    void updateKeyData();
    void updateKeyTimeLeft();

    void loadProductInfo();
    engine::Node* loadFighterInfo(const std::string& icon, int value, const std::string& title);
    void loadProductList();
    void loadTableView();
    void buttonClicked(engine::Ref* sender);
    void loadFinishPlaceInHabitat();

    std::string getTypeName() const override { return "JigsawPanel"; }

    static constexpr int kNurseryFullAlertTag = 101;
    static constexpr const char* kVideoPlacement = "JigsawPanel_GetKeys";
    static constexpr const char* kGemCost = "2,20";

    bool smallForm = false;
    JigsawData* puzzle = nullptr;
    engine::Node* board = nullptr;
    std::vector<engine::LayerColor*> covers;
    std::vector<engine::MenuItemSprite*> pieceButtons;
    std::vector<engine::Sprite*> glows;
    int keys = 0;
    int selectedPiece = -1;
    bool ready = false;

    engine::Node* keysNode = nullptr;
    engine::Sprite* keysBar = nullptr;
    engine::Sprite* enabledSlots[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* disabledSlots[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* keySprites[3] = {nullptr, nullptr, nullptr};
    engine::Node* watchAdsNode = nullptr;
    engine::MenuItemSprite* watchAdsButton = nullptr;
    engine::Label* timerLabel = nullptr;
    int secondsLeft = 0;
    engine::Node* bucksNode = nullptr;
    engine::MenuItemSprite* bucksButton = nullptr;
    engine::Sprite* banner = nullptr;

    engine::Sprite* productInfoBox = nullptr;
    engine::Sprite* listBackground = nullptr;
    engine::TableView* tableView = nullptr;

  private:
    static bool isVideoAvailable();
    void showVideo();
    // Sets the keys to `count` for `gems` (none for a video) with the clock two hours back.
    void claimKeys(int count, int gems);
};
