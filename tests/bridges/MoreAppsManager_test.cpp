// Cross-promotion: the list of other apps by the remote list and this build's id, the store page
// and event of a tap, and the hidden button.
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "bridges/MoreAppsManager.h"
#include "bridges/config/Config.h"
#include "engine/application.h"
#include "engine/menu.h"
#include "ui/PanelHooks.h"

namespace {

class MoreAppsTest : public BridgeTest {
  protected:
    void SetUp() override {
        // The base makes the application object that the next lines fill in.
        BridgeTest::SetUp();
        app->scaleFactor = 1.5f;
        app->winSize = engine::Size(1920, 1080);
    }
    // The managers made here are autoreleased, and no frame runs to release them.
    void TearDown() override {
        // The managers still waiting in the pool stay alive while the application and the
        // singletons are torn down; the drain then releases them.
        BridgeTest::TearDown();
        engine::AutoreleasePool::instance().drain();
    }
    // Both values must be in place before create(), which builds the list from them. Writing the
    // id straight into the configuration spares a scripted Java answer. The caller must not delete
    // the result.
    MoreAppsManager* manager(const std::string& list, const std::string& ownId) {
        remote("MoreAppsList", list);
        Config::sharedManager()->applicationId = ownId;
        return MoreAppsManager::create();
    }
    static std::vector<std::string> ids(const MoreAppsManager* m) {
        std::vector<std::string> out;
        for (const auto& app : m->promotedApps)
            out.push_back(app->applicationId);
        return out;
    }
};

TEST_F(MoreAppsTest, TheListKeepsTheEnabledAppsButThisBuildAndRowsWithoutAnId) {
    // In the first row app 1 is the farmstead, app 2 is this build itself and app 3 adds nothing,
    // so one id is left. An empty list stands for no restriction, while "x,,7" is a list that
    // matches nothing.
    const struct {
        std::string list, ownId;
        std::vector<std::string> ids;
    } cases[] = {
        {"1,2,3", "org.velk.islands", {"org.velk.farmstead"}},
        {"1,2,3", "org.velk.islands.one", {"org.velk.farmstead", "org.velk.islands"}},
        {"3,2", "org.velk.islands.one", {"org.velk.islands"}},
        {"2", "org.velk.islands", {}},
        {"", "org.velk.islands.one", {"org.velk.farmstead", "org.velk.islands"}},
        {"x,,7", "org.velk.islands.one", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(manager(c.list, c.ownId)), c.ids) << c.list << " " << c.ownId;

    MoreAppsManager* m = manager("1,2,3", "org.velk.islands.one");
    ASSERT_EQ(m->promotedApps.size(), 2u);
    EXPECT_EQ(m->promotedApps[0]->appNumber, 1);
    EXPECT_EQ(m->promotedApps[0]->storeId, "1234500001");
    EXPECT_EQ(m->promotedApps[0]->iconPath, "Images/MoreApps/Icon/adicon-1.png");
    // The result is a position in promotedApps, not an app number: the islands app sits at index
    // 1. An id that is not in the list gives -1.
    EXPECT_EQ(m->getIndexFromBundleId("org.velk.islands"), 1);
    EXPECT_EQ(m->getIndexFromBundleId("-1"), -1);
}

TEST_F(MoreAppsTest, OpeningAnAppSendsItsEventAndOpensItsStorePage) {
    MoreAppsManager* m = manager("1,2,3", "org.velk.islands");
    engine::Application::clearOpenedURLs();
    engine::Log::clear();
    // The argument is an index into promotedApps, where the farmstead is the only entry.
    m->openOtherAps(0);
    const std::string url = "https://store.example.org/store/apps/details?id=org.velk.farmstead";
    EXPECT_EQ(engine::Application::openedURLs(), (std::vector<std::string>{url}));
    EXPECT_EQ(
        callsTo({"logAnalyticEvent"}),
        (std::vector<std::string>{"FirebaseManager.logAnalyticEvent(MoreApps_orgvelkfarmstead,0,0,1)"}));
    const auto& lines = engine::Log::lines();
    ASSERT_GE(lines.size(), 2u);
    // The two lines are searched for anywhere in the log, so other output around them does not
    // matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MoreAppsManager----- " + url), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "urlMoreApps " + url), lines.end());
    // An index outside the list opens nothing.
    m->openOtherAps(5);
    EXPECT_EQ(engine::Application::openedURLs().size(), 1u);
}

TEST_F(MoreAppsTest, EventNamesDropComAndDotsAndStopAt39Characters) {
    // In the long id, dropping "com" and the dots leaves 35 characters. With the 9 of "MoreApps_"
    // that makes 44, so the last 5 are cut and only the "d" of "deluxe" stays.
    const struct {
        std::string id, name;
    } cases[] = {
        {"org.velk.farmstead", "MoreApps_orgvelkfarmstead"},
        {"com.velkgames.islands.dragonkeepers.deluxe", "MoreApps_velkgamesislandsdragonkeepersd"},
        {"com.a", "MoreApps_a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoreAppsManager::eventNameFor(c.id), c.name) << c.id;
    EXPECT_EQ(MoreAppsManager::eventNameFor("com.velkgames.islands.dragonkeepers.deluxe").size(), 39u);
}

TEST_F(MoreAppsTest, TheButtonHidesAtTheTopLeftAndATapDuringATutorialDoesNothing) {
    MoreAppsManager* m = manager("1,2,3", "org.velk.islands");
    // Hiding before anything was loaded must neither fail nor make the menu.
    m->hideMoreAppsButton();
    EXPECT_EQ(m->buttonMenu, nullptr);
    m->loadMoreAppsButton();
    ASSERT_NE(m->buttonMenu, nullptr);
    engine::Menu* menu = m->buttonMenu;
    // Loading twice keeps the first menu, so no second button is stacked on it.
    m->loadMoreAppsButton();
    EXPECT_EQ(m->buttonMenu, menu);
    EXPECT_EQ(m->moreAppsButton->getName(), "btnMoreApps");
    m->hideMoreAppsButton();
    // These numbers belong to the 1920 by 1080 window and the scale of 1.5 set in the fixture. An
    // x of -150 lies beyond the left edge.
    EXPECT_EQ(m->buttonMenu->getPosition(), engine::Vec2(-150, 846));
    EXPECT_FALSE(m->isMoreAppsButtonShow());

    engine::Application::clearOpenedURLs();
    // Reports a running tutorial goal to whoever asks. The hook is shared by the whole program, so
    // it must be taken out again before the test ends.
    PanelHooks::installed().firstTutorialGoal = [](PanelHooks::TutorialGoal& goal) {
        goal.goalType = 1;
        return true;
    };
    m->moreAppsCallBack(m->moreAppsButton);
    EXPECT_TRUE(engine::Application::openedURLs().empty());
    EXPECT_TRUE(callsTo({"logAnalyticEvent"}).empty());
    PanelHooks::installed().firstTutorialGoal = nullptr;
    // The same tap with the hook gone opens one page, which proves that the tutorial alone had
    // held it back.
    m->moreAppsCallBack(m->moreAppsButton);
    EXPECT_EQ(engine::Application::openedURLs().size(), 1u);
}

TEST_F(MoreAppsTest, WithNoAppToPromoteTheButtonKeepsItsPictureAndATapDoesNothing) {
    // App 2 is this very build, so the list ends up empty, and neither the tap nor the picture
    // update may reach into it.
    MoreAppsManager* m = manager("2", "org.velk.islands");
    m->loadMoreAppsButton();
    engine::Application::clearOpenedURLs();
    m->moreAppsCallBack(m->moreAppsButton);
    m->updateButtonImage(30);
    EXPECT_TRUE(engine::Application::openedURLs().empty());
}

TEST_F(MoreAppsTest, TheSharedManagerIsMadeAgainAfterItsRemoval) {
    remote("MoreAppsList", "1");
    MoreAppsManager* first = MoreAppsManager::sharedManager();
    EXPECT_EQ(MoreAppsManager::sharedManager(), first);
    first->removeFromParentAndCleanup(true);
    // Set before the next sharedManager() call, because the new manager reads its list while it is
    // made.
    remote("MoreAppsList", "2");
    Config::sharedManager()->applicationId = "org.velk.islands.one";
    MoreAppsManager* second = MoreAppsManager::sharedManager();
    // The new list in the result shows that a new manager was built and the removed one was not
    // handed out again.
    EXPECT_EQ(ids(second), (std::vector<std::string>{"org.velk.islands"}));

    // Moved from one parent to another, the removed node lives on under its new parent.
    auto* oldBar = engine::Node::create();
    auto* newBar = engine::Node::create();
    // The bars are held by hand, since the drain below would otherwise free them; the releases at
    // the end match these two.
    oldBar->retain();
    newBar->retain();
    oldBar->addChild(second);
    // Between this line and the next the node has no parent, and the reference waiting in the pool
    // keeps it alive. Draining the pool any earlier would break the move.
    second->removeFromParentAndCleanup(false);
    newBar->addChild(second);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(second->getParent(), newBar);
    EXPECT_EQ(ids(second), (std::vector<std::string>{"org.velk.islands"}));
    // Removal alone makes the shared manager forget the node, even without cleanup and although it
    // lives on under the new bar.
    EXPECT_NE(MoreAppsManager::sharedManager(), second);
    oldBar->release();
    // Drops the bar and its hold on the moved manager, so that manager must not be used after this
    // line.
    newBar->release();
}

}  // namespace
