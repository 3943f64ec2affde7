// A farm object on the island (type 1): the farm house (catalogue 1001) or a plot (1002). A plot
// grows one crop at a time: planting charges the crop's price and starts timer slot 0; the crop's
// picture shows three stages (growing, half grown from half time, ripe at the end), and a tap on a
// ripe plot harvests it for food and experience. The farm house grows nothing; its harvest-all
// button finishes and harvests every other plot at once for gems. Every farm object follows the
// level rows of the farm house and upgrades along them on the same slot 0.
//
// Rules it keeps:
// - A plot has a crop exactly when `my_product_id` reads as a non-zero number.
// - Slot 0 carries either the crop or the upgrade, never both: while `level_time_stamp` is set
//   no crop is offered.
// - A farm reads its crop's level row at its own level (creation, planting, after an upgrade);
//   a crop without a level row at that level is not planted.
// - Planting, a harvest, each finish, harvest all, an upgrade and its gem finish each run in one
//   database transaction.
// - The harvest-at-once mark is set only by harvest all and cleared when a crop timer of the plot
//   ends; a plot that was already ripe keeps it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBProduct.h"
#include "core/db/DBProductsLevel.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class DBGoals;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Farm : public Objects,
             public ButtonCallBackDelegate,
             public AlertViewDelegate,
             public VideoAdsDelegate {
  public:
    static constexpr int kFarmHouseId = 1001;
    static constexpr int kPlotId = 1002;

    static Farm* create(int index);
    // Makes every owned farm object on the island.
    static void createAll(engine::Node* layer);
    ~Farm() override;
    using Objects::init;
    bool init(int index) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void subClassFunction(ObjectProtocolCode code) override;

    // ---- crops
    // The level at which the crop list reads its crop rows: the selected farm object's level, 1
    // when no farm object is selected.
    static int getFarmHouseLevel();
    void updateCropProductsLevel();
    static void updateFarmHouseLevel();
    void setBuyCropInfo(SingleProductInfo* info) { chosenCrop = info; }
    void startCrop();
    void addFoodSprite();
    void progressBarFinished();
    void finishCrop();
    void clearCropLand();
    void instantCropFinish();
    void instantFoodAds();
    void instantCropAlert();
    void provideContentForViewAdd(std::string placement) override;
    int getHarvestAllBucks() const;
    void loadHarvestAllMenuItemInfo(int buttonIndex);
    void updateHarvestAll(float elapsed);
    void harvestAllCallBack();
    bool isCropAddPossible() const;
    static int getFarmIndex();
    void setNextFarmObject();
    void loadFarmList();
    void actionCallBack();

    // ---- bar, upgrades, plots
    void highLightSelf();
    void resetHighLightSelf();
    void setObjectMenu();
    void menuCallBack(engine::Ref* sender) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void updateLevelCallBack();
    void finishLevelUpdate();
    void instantLevelFinish();
    void instantLevelAds();
    void instantLevelAlert();
    void buyPlotCallBack();
    void setSellComponent();
    void sellMySelf();
    void removeObjectMySelf();
    void setMove();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    bool isGoalProductFound() override;
    bool isGoalListProductFound() override;
    bool checkGoalTutorial(const DBGoals* goal) const;
    bool isEnableForMovieTheater() const;
    static int getNumberOfPlot();
    std::string linkedProductText() const override;

    std::string getTypeName() const override { return "Farm"; }

    // The farm's rows in the application root's lists at its index; null when out of step.
    DBMyProduct* owned() const;
    DBProduct* info() const;
    bool hasCrop() const;
    bool isFarmHouse() const { return productId == kFarmHouseId; }

    engine::Sprite* farmSprite = nullptr;
    engine::Sprite* cropSprites[3] = {nullptr, nullptr, nullptr};
    engine::Color3B cropColor{255, 255, 255};
    int cropTime = 0;
    std::unique_ptr<DBProduct> cropProduct;
    std::unique_ptr<DBProductsLevel> cropLevelRow;
    bool harvestAtOnce = false;
    int harvestAllIndex = -1;
    engine::Node* harvestAllButton = nullptr;
    engine::Sprite* harvestAllIcon = nullptr;
    engine::Label* harvestAllPriceLabel = nullptr;
    engine::Label* harvestAllClockLabel = nullptr;
    bool harvestAllRefresh = false;
    int videoKind = 0;
    SingleProductInfo* chosenCrop = nullptr;

  private:
    void addFarmSprite();
    void removeCropSprites();
    // Reads the crop's catalogue row, its level row at this farm's level and its time; false (and
    // a log line) when the crop has no level row there.
    bool readCropRows(int cropId);
    void notifyCropEnd();
    void showHarvestAllState();
    void stopHarvestAllRefresh();
    void loadUpdateDecoration(int buttonIndex);
};
