/*
 * Advertises other apps through a button that draws a new icon every 30 seconds, and opens the
 * store page of the app it shows. loadData cuts the built-in table down to the remotely enabled
 * apps other than this one, and the rest of the manager works on that shorter list. setButtonImage
 * sets selectedIndex and the icon together, so a tap opens the app whose icon is on view. The
 * shared instance is a node held by a retained slot, which gives it up when the node is removed
 * from its parent. MoreAppsPanel is a separate small panel that uses none of this.
 */
#include "bridges/MoreAppsManager.h"

#include <cstdlib>

#include "bridges/VELKFirebaseManager.h"
#include "bridges/config/BuildSettings.h"
#include "bridges/config/Config.h"
#include "bridges/config/TagManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "ui/PanelButtons.h"
#include "ui/PanelHooks.h"
#include "ui/UiMetrics.h"

namespace {

// Number, display name, application id, icon file, store id, and a last text nothing reads.
struct PromotedRow {
    const char* number;
    const char* name;
    const char* applicationId;
    const char* icon;
    const char* storeId;
    const char* spare;
};
// An application id of "-1" marks a row with nothing to open, and loadData skips it. A "-1" as
// store id is just copied along.
constexpr PromotedRow kPromotedApps[] = {
    {"1", "Velk Farmstead", "org.velk.farmstead", "adicon-1.png", "1234500001", "-1"},
    {"2", "Velk Islands", "org.velk.islands", "adicon-2.png", "-1", "-1"},
    {"3", "Velk Skies", "-1", "adicon-3.png", "-1", "-1"},
};

// Returns a reference so that callers can replace the pointer as well as read it. The hook gives
// back the hold that sharedManager took.
MoreAppsManager*& slot() {
    static MoreAppsManager* manager = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("MoreAppsManager", [] {
            if (slot()) slot()->release();
            slot() = nullptr;
        });
    }
    return manager;
}

}  // namespace

std::unique_ptr<MoreAppsData> MoreAppsData::create() {
    auto data = std::make_unique<MoreAppsData>();
    data->init();
    return data;
}

MoreAppsManager* MoreAppsManager::sharedManager() {
    if (!slot()) {
        slot() = create();
        // The slot takes its own hold, so the manager lives on without a parent. If creation
        // failed, the slot stays null and the next call tries again.
        if (slot()) slot()->retain();
    }
    return slot();
}

MoreAppsManager* MoreAppsManager::create() {
    return engine::createWith<MoreAppsManager>();
}

MoreAppsManager::~MoreAppsManager() = default;

bool MoreAppsManager::init() {
    if (!Node::init()) return false;
    setName("MoreAppsManager");
    // The enable list is read here, so a later change of the remote value has no effect until
    // loadData runs again.
    loadData();
    return true;
}

void MoreAppsManager::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    // The slot's hold ends with the frame, so a caller that moves the node to another parent
    // still has it; the next sharedManager() makes and loads a new one.
    if (slot() == this) {
        slot() = nullptr;
        autorelease();
    }
    // The object must still exist at this point, which is why the hold above ends by autorelease;
    // an immediate release could already have destroyed it.
    Node::removeFromParentAndCleanup(cleanup);
}

void MoreAppsManager::loadData() {
    enabledNumbers = GameApplication::componentSeparatedByString(TagManager::getMoreAppsEnableList(), ",");
    promotedApps.clear();
    const std::string& own = Config::sharedManager()->applicationId;
    for (const PromotedRow& row : kPromotedApps) {
        if (std::string(row.applicationId) == "-1") continue;
        const int number = std::atoi(row.number);
        // With rows 1 and 2 enabled and this app being row 2, only row 1 remains, at index 0.
        if (!isMoreAppsEnable(number) || own == row.applicationId) continue;
        auto data = MoreAppsData::create();
        data->appNumber = number;
        data->displayName = row.name;
        data->applicationId = row.applicationId;
        data->iconPath = GlobalConstants::MoreAppsIconPath + row.icon;
        data->storeId = row.storeId;
        promotedApps.push_back(std::move(data));
    }
}

bool MoreAppsManager::isMoreAppsEnable(int number) const {
    // atoi gives 0 for text that is not a number, and no table row uses 0, so such entries enable
    // nothing.
    for (const auto& entry : enabledNumbers)
        if (std::atoi(entry.c_str()) == number) return true;
    return false;
}

// The index counts within promotedApps and differs from the app's number once rows are left out.
// openOtherAps ignores the -1 given for an unknown id.
int MoreAppsManager::getIndexFromBundleId(const std::string& id) const {
    for (size_t i = 0; i < promotedApps.size(); ++i)
        if (promotedApps[i]->applicationId == id) return static_cast<int>(i);
    return -1;
}

void MoreAppsManager::loadMoreAppsButton() {
    // The pointer alone does not prove the menu is still attached, so the children are checked
    // too; a second menu and schedule are thereby avoided.
    if (buttonMenu && GameApplication::isContainObject(this, buttonMenu)) return;
    buttonMenu = PanelButtons::menuWithButton(
        GlobalConstants::MoreAppsPath + "btn-more-apps.png", "btnMoreApps",
        [this](engine::Ref* sender) { moreAppsCallBack(sender); }, &moreAppsButton);
    addChild(buttonMenu, 1);
    // Picks an app at once, so the button does not wait for the timer to get its first icon.
    setButtonImage();
    schedule([this](float dt) { updateButtonImage(dt); }, 30, "updateButtonImage");
}

void MoreAppsManager::setButtonImage() {
    // With nothing to promote the button keeps its own picture, and the remainder below is not
    // taken by zero.
    if (promotedApps.empty() || !moreAppsButton) return;
    // The remainder lies between 0 and size - 1, so it is a valid index: with 2 apps, a random 7
    // gives 1. The same app may come up twice running.
    selectedIndex = static_cast<int>(engine::arc4random() % promotedApps.size());
    const std::string& icon = promotedApps[static_cast<size_t>(selectedIndex)]->iconPath;
    StorePanel::setButtonSprite(moreAppsButton, icon, icon, icon);
}

void MoreAppsManager::updateButtonImage(float) {
    setButtonImage();
}

void MoreAppsManager::moreAppsCallBack(engine::Ref*) {
    // Taps are ignored while a tutorial goal is pending, so the player is not led out of the game
    // in the middle of it.
    if (PanelHooks::isTutorialGoalPending()) return;
    openOtherAps(selectedIndex);
}

std::string MoreAppsManager::storePageAddress(const std::string& applicationId) {
    return std::string(BuildSettings::kStoreWebHost) + "/store/apps/details?id=" + applicationId;
}

// Drops "com." wherever it occurs and then the remaining dots: "com.abc.game" becomes
// "MoreApps_abcgame". The cut comes last, so the prefix counts towards kEventNameLimit, and long
// ids with the same beginning can share a name.
std::string MoreAppsManager::eventNameFor(const std::string& applicationId) {
    std::string id = GameApplication::replaceAll(applicationId, "com.", "");
    id = GameApplication::replaceAll(id, ".", "");
    std::string name = "MoreApps_" + id;
    if (name.size() > kEventNameLimit) name.resize(kEventNameLimit);
    return name;
}

void MoreAppsManager::openOtherAps(int index) {
    if (index < 0 || static_cast<size_t>(index) >= promotedApps.size()) return;
    const MoreAppsData& app = *promotedApps[static_cast<size_t>(index)];
    const std::string url = storePageAddress(app.applicationId);
    engine::log("MoreAppsManager----- %s", url.c_str());
    // Sent before the page is opened, because opening it may put the game in the background.
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(eventNameFor(app.applicationId), "0", "0", 1);
    engine::log("urlMoreApps %s", url.c_str());
    engine::Application::getInstance()->openURL(url);
}

void MoreAppsManager::hideMoreAppsButton() {
    if (!buttonMenu || !GameApplication::isContainObject(this, buttonMenu)) return;
    const float s = UiMetrics::scale();
    // Moves the menu out of sight to the left instead of removing it, so it stays a child and its
    // icon goes on changing.
    buttonMenu->setPosition(-100 * s, UiMetrics::winSize().height - 156 * s);
}

MoreAppsPanel* MoreAppsPanel::create() {
    return engine::createWith<MoreAppsPanel>();
}

// Adds no content of its own beyond what the two load calls bring.
bool MoreAppsPanel::init() {
    if (!StorePanel::init()) return false;
    setName("MoreAppsPanel");
    loadSmallBackground();
    loadCrossButton();
    return true;
}
