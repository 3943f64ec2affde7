// Cross-promotion of the maker's other apps. A built-in table of three apps is filtered by the
// remote "MoreAppsList" of their numbers and by this build's own application id. The button that
// shows one of them is built only by loadMoreAppsButton(), which nothing calls, and showing does
// nothing. With no app left in the list the button keeps its picture and a tap does nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "ui/StorePanel.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

// One promoted app.
class MoreAppsData {
  public:
    virtual ~MoreAppsData() = default;
    static std::unique_ptr<MoreAppsData> create();
    virtual bool init() { return true; }
    void showData() {}

    int appNumber = 0;
    std::string displayName;
    std::string applicationId;
    std::string iconPath;
    std::string storeId;
};

class MoreAppsManager : public engine::Node {
  public:
    static constexpr int kEventNameLimit = 39;

    static MoreAppsManager* sharedManager();
    static MoreAppsManager* create();
    ~MoreAppsManager() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadData();
    void loadMoreAppsButton();
    void setButtonImage();
    void updateButtonImage(float dt);
    void moreAppsCallBack(engine::Ref* sender);
    void openOtherAps(int index);
    void openSelectedAps() { openOtherAps(selectedIndex); }
    void showMoreAppsButton() {}
    void hideMoreAppsButton();
    bool isMoreAppsButtonShow() const { return false; }
    bool isMoreAppsEnable(int number) const;
    int getIndexFromBundleId(const std::string& id) const;

    // The store page of an application id.
    static std::string storePageAddress(const std::string& applicationId);
    // "MoreApps_" and the id without "com." and dots, at most 39 characters.
    static std::string eventNameFor(const std::string& applicationId);

    std::string getTypeName() const override { return "MoreAppsManager"; }

    std::vector<std::string> enabledNumbers;
    std::vector<std::unique_ptr<MoreAppsData>> promotedApps;
    engine::MenuItemSprite* moreAppsButton = nullptr;
    engine::Menu* buttonMenu = nullptr;
    int selectedIndex = 0;
};

// The empty small panel of the cross-promotion.
class MoreAppsPanel : public StorePanel {
  public:
    static MoreAppsPanel* create();
    bool init() override;
    std::string getTypeName() const override { return "MoreAppsPanel"; }
};
