// The breeding lab (type 12): two of the player's dragons are crossed into the egg of a third.
// The breeding-lab panel writes the breeding (`my_breed`) and asks the lab to show it: both
// parents leave their habitats and walk in the lab beside the breeding animation while timer
// slot 0 runs. When it ends the lab shows the breeding-done icon and the egg; a tap on it (or
// the lab being selected at that moment) hands the egg to the first nursery with a free slot.
//
// Rules it keeps:
// - A lab has at most one breeding: the first `activeBreeds` row that names the lab.
// - The offspring of a pair follows only the two parents' elements (posibleBreedProducts); the
//   panel picks one of them.
// - The end of a breeding is reported once (goal 52, the piggy bank, the challenge): the row
//   remembers it in ext1, so a lab still holding its egg at the next start only draws it again.
// - The gem finish moves the breeding's stored start back by its whole duration and 10 s, from
//   the stored start itself, in one transaction.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBProduct.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class DBGoals;
class DBMyBreed;
class SpineObject;

class BreedLab : public Objects,
                 public ButtonCallBackDelegate,
                 public AlertViewDelegate,
                 public VideoAdsDelegate {
  public:
    static constexpr int kPanelId = 108;

    static BreedLab* create(int index);
    // Makes every owned lab on the island.
    static void createAll(engine::Node* layer);
    ~BreedLab() override;
    using Objects::init;
    bool init(int index) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void subClassFunction(ObjectProtocolCode code) override;

    // The possible offspring of two dragons, in the order of the unlocked candidates; may be
    // empty. The caller owns the rows.
    static std::vector<std::unique_ptr<DBProduct>> posibleBreedProducts(const DBProduct* parent1,
                                                                        const DBProduct* parent2);
    // A dragon's element pair: its element and its first further element (0 when none, or when
    // the text does not begin with a number).
    using ElementPair = std::pair<int, int>;
    static ElementPair elementPair(const DBProduct* dragon);
    // The rule itself: the indexes of the candidates whose pair takes one value from each
    // parent's pair (in either order); when none does, those equal to a parent's pair.
    static std::vector<size_t> breedMatches(ElementPair parent1, ElementPair parent2,
                                            const std::vector<ElementPair>& candidates);

    void setBreedLabProduct();
    int getActiveBreedIndex() const;
    DBMyBreed* activeBreed() const;
    void setBreedingProducts();
    void finishBreeding();
    void movetoNurseryCallBack();
    void removeAction() override;
    void showBreedAction();
    void instantBreedFinish();
    void instantBreedAds();
    void instantBreedAlert();
    void provideContentForViewAdd(std::string placement) override;
    void menuCallBack(engine::Ref* sender) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void setObjectMenu();
    void setSellComponent();
    void sellMySelf();
    void removeObjectMySelf();
    void setMove();
    void highLightSelf();
    void progressBarFinished();
    void actionCallBack();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    static bool checkGoalTutorial(const DBGoals* goal);
    bool isGoalProductFound() override;
    bool isGoalListProductFound() override;
    std::string linkedProductText() const override;

    std::string getTypeName() const override { return "BreedLab"; }

    DBMyProduct* owned() const;
    DBProduct* info() const;

    engine::Sprite* labSprite = nullptr;
    bool breedShown = false;
    int parentIndex1 = -1;
    int parentIndex2 = -1;
    std::unique_ptr<DBProduct> offspring;
    engine::Sprite* eggSprite = nullptr;
    SpineObject* parentSkeleton1 = nullptr;
    SpineObject* parentSkeleton2 = nullptr;
    SpineObject* breedingSkeleton = nullptr;

  private:
    void deselectVisually();
    void setParentsVisible(bool visible);
    bool parentsInOwnedList() const;
    std::string parentsText() const;
    int breedingSeconds(int productId) const;
};
