// The tracking-consent question on a new player's island: when it is put, in which form, what is
// sent and stored, and how the answers are taken.
#include "bridges/AppTrackingManager.h"

#include <memory>
#include <thread>

#include "IslandFixture.h"
#include "core/db/DBUserInfo.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "ui/AlertView.h"

namespace {

constexpr char kText[] = "We keep the ads you see relevant.";

// Walks the running scene depth first, so a node comes before its children and the alerts come in
// tree order. A scene must be running, because the walk uses the node it is given at once. The
// pointers are borrowed from the scene and are of no use once an alert is removed.
std::vector<AlertView*> alerts() {
    std::vector<AlertView*> found;
    // Held in a std::function and captured by reference so that the lambda can call itself by
    // name.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* a = dynamic_cast<AlertView*>(n)) found.push_back(a);
        for (auto* child : n->getChildren())
            walk(child);
    };
    walk(engine::Director::getInstance()->getRunningScene());
    return found;
}

// What the player was shown since the log was cleared, one entry each.
std::vector<std::string> shown() {
    // Entries from the log come first, in log order, then the alerts open now. Those come from the
    // scene, so clearing the log does not drop them: an alert left open shows up again in the next
    // call.
    std::vector<std::string> out;
    for (const auto& line : engine::Log::lines()) {
        if (line.find("ApplicationWrapper: tracking permission requested") != std::string::npos)
            out.push_back("permission request");
        const std::string mark = "ApplicationWrapper: native alert ";
        auto at = line.find(mark);
        // Keeps what follows the mark, so the title and message can be compared whole, including a
        // line break inside the message.
        if (at != std::string::npos) out.push_back("native alert " + line.substr(at + mark.size()));
    }
    for (AlertView* a : alerts()) {
        std::string text = "alert \"" + a->getTitle() + "\" " + a->getMessage() + " [";
        for (const auto& b : a->getButtonTitles())
            text += b + ";";
        out.push_back(text + "] tag " + std::to_string(a->alertTag));
    }
    return out;
}

// The settings key that remembers the question for one level: 3 gives
// "isShownAppTrackingPopPup_3". The spelling has to stay equal to the one the manager stores,
// "PopPup" included, or the checks below look at keys nobody writes.
std::string key(int level) {
    return "isShownAppTrackingPopPup_" + std::to_string(level);
}

class ConsentTest : public IslandTest {
  protected:
    void SetUp() override {
        // The launch resets the scripted Java side, so the remote text can only be set after it.
        launch();
        java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpText", kText);
    }
    void ask(AppTrackingManager* manager, int level) {
        // The manager takes no level as an argument; it is put into the shared user info before
        // the manager decides.
        DBUserInfo::sharedManager()->levelid = level;
        manager->decideToShowPopUp();
    }
    // Answers through a real tap at the button's centre, so the way from the menu item to the
    // manager is covered too. Exactly one alert may be open.
    void answerAlert(const std::string& title) {
        auto found = alerts();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(found.size(), 1u);
        for (auto* item : found[0]->getButtonMenu()->getChildren()) {
            // An item's tag is its index in the button titles, here 0 for "Allow" and 1 for "Not
            // Now".
            if (found[0]->getButtonTitles()[static_cast<size_t>(item->getTag())] == title) {
                run->tap(harness::Harness::centreOf(item));
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
    }
};

}  // namespace

TEST_F(ConsentTest, TheQuestionComesOnceAtEachListedLevelInTheRemoteForm) {
    const std::string native = "native alert \"You're in control\": " + std::string(kText) + "\nThank You.";
    const std::string alert = "alert \"You're in control\" " + std::string(kText) + " [Allow;Not Now;] tag 1";
    const struct {
        const char* story;
        // Passed to setAsIfNotDeterminedForTesting; when false, nothing may be shown, sent or
        // stored.
        bool switchOn;
        const char* levels;
        const char* type;
        // The levels at which one and the same manager is asked, in turn.
        std::vector<int> playerLevels;
        std::vector<std::string> shown;
        std::vector<std::string> events;
        std::vector<int> stored;
        // Levels whose key must not exist at all. They are checked by type, since reading a bool
        // with a default of false could not tell a missing key from a stored false.
        std::vector<int> absent;
    } cases[] = {
        {"the platform never asks", false, "1,5", "0", {1}, {}, {}, {}, {1}},
        {"asked directly",
         true,
         "1,5",
         "0",
         {1},
         {"permission request"},
         {"gaeAppTrackingDirectShow"},
         {1},
         {}},
        {"asked once, never between or after the levels",
         true,
         "1,5",
         "0",
         {1, 1, 3, 6},
         {"permission request"},
         {"gaeAppTrackingDirectShow"},
         {1},
         {3, 6}},
        {"the game's own alert", true, "3", "2", {3}, {alert}, {"gaeAppTrackingCAlertShow"}, {3}, {}},
        {"the platform's alert", true, "1,5", "1", {5}, {native}, {"gaeAppTrackingNativeShow"}, {5}, {}},
        {"an unknown form shows nothing and still counts", true, "1,5", "3", {1}, {}, {}, {1}, {}},
        {"an entry that is not a number is skipped",
         true,
         "1,x,5",
         "0",
         {5},
         {"permission request"},
         {"gaeAppTrackingDirectShow"},
         {5},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        // The rows share one launched game and its settings. The key for level 1 stored by one row
        // would silence the next row that asks at 1; 1 to 6 covers the levels used in the table.
        for (int level = 1; level <= 6; ++level)
            settings()->deleteValueForKey(key(level));
        java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpLevels", c.levels);
        java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpType", c.type);
        AppTrackingManager::setAsIfNotDeterminedForTesting(c.switchOn);
        // A manager keeps the first level list it has read, so each row needs a new one, made
        // after the remote values are set.
        std::unique_ptr<AppTrackingManager> manager(AppTrackingManager::create());
        java::Bridge::clearCalls();
        engine::Log::clear();

        // For levels 1, 1, 3, 6 with the list "1,5", the first 1 asks and is stored, the second
        // finds it stored, 3 is not in the list and 6 lies beyond its end: one request in all.
        for (int level : c.playerLevels)
            ask(manager.get(), level);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(events(), c.events);
        for (const auto& v : eventValues())
            EXPECT_EQ(v, "0,0,1");
        for (int level : c.stored)
            EXPECT_TRUE(settings()->getBoolForKey(key(level), false)) << level;
        for (int level : c.absent)
            EXPECT_EQ(settings()->typeForKey(key(level)), "") << level;
        // An alert left open would be counted by shown() in the next row. The pointers were
        // gathered beforehand, so removing nodes does not disturb the walk.
        for (AlertView* a : alerts())
            a->removeFromParentAndCleanup(true);
    }
}

TEST_F(ConsentTest, TheLevelListIsReadOnceAndBoundsTheLevels) {
    java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpLevels", "3");
    AppTrackingManager* manager = AppTrackingManager::sharedManager();
    manager->setTrackingLevels();
    EXPECT_EQ(manager->firstLevel, 3);
    EXPECT_EQ(manager->lastLevel, 3);
    EXPECT_EQ(manager->popUpLevels, std::vector<int>{3});
    // The second read on the same manager must change nothing, so the list stays at 3.
    java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpLevels", "2,4");
    manager->setTrackingLevels();
    EXPECT_EQ(manager->popUpLevels, std::vector<int>{3});

    std::unique_ptr<AppTrackingManager> other(AppTrackingManager::create());
    // The entry that is not a number is dropped before the bounds are taken, so the last level is
    // 5.
    java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpLevels", "1,5,x");
    other->setTrackingLevels();
    EXPECT_EQ(other->firstLevel, 1);
    EXPECT_EQ(other->lastLevel, 5);
    EXPECT_EQ(other->popUpLevels, (std::vector<int>{1, 5}));
}

TEST_F(ConsentTest, TheAlertsAnswersAreSentAndAllowRequestsPermission) {
    java::FakeJava::setRemoteConfigValue("AppTrackingTransparencyPopUpType", "2");
    AppTrackingManager::setAsIfNotDeterminedForTesting(true);
    AppTrackingManager* manager = AppTrackingManager::sharedManager();
    for (const char* answer : {"Allow", "Not Now"}) {
        SCOPED_TRACE(answer);
        // Without this the second round would find level 1 already stored and open no alert to
        // answer.
        settings()->deleteValueForKey(key(1));
        ask(manager, 1);
        // Cleared after asking, so the event for showing the alert is not mixed with the one for
        // the answer.
        java::Bridge::clearCalls();
        engine::Log::clear();
        answerAlert(answer);
        const bool allow = std::string(answer) == "Allow";
        EXPECT_EQ(events(), std::vector<std::string>{allow ? "gaeAppTrackingCAlertAllow"
                                                           : "gaeAppTrackingCAlertNotAllow"});
        // The empty list after "Not Now" also proves that the alert has closed, since an open one
        // would be listed.
        EXPECT_EQ(shown(),
                  allow ? std::vector<std::string>{"permission request"} : std::vector<std::string>{});
        EXPECT_TRUE(settings()->getBoolForKey(key(1), false));
    }
    // Another alert's answers are not this manager's.
    java::Bridge::clearCalls();
    // The manager's alert has tag 1 and only buttons 0 and 1, so neither pair of numbers can be
    // one of its answers.
    manager->alertViewCallBack(2, 0);
    manager->alertViewCallBack(1, 2);
    EXPECT_TRUE(events().empty());
}

TEST_F(ConsentTest, ThePlatformsAlertAnswersFromAnotherThreadOnTheNextFrame) {
    AppTrackingManager* manager = AppTrackingManager::sharedManager();
    java::Bridge::clearCalls();
    engine::Log::clear();
    std::thread platform([manager] { manager->nativeAlertClicked(1); });
    // Joining first means the call has returned, so the empty event list shows an answer waiting
    // for the engine thread and not one that is merely late.
    platform.join();
    EXPECT_TRUE(events().empty());
    run->frame();
    // Here 1 stands for allowing and 0 for refusing, the reverse of the button indices in the
    // game's own alert.
    EXPECT_EQ(events(), std::vector<std::string>{"gaeAppTrackingNativeAllow"});
    EXPECT_EQ(shown(), std::vector<std::string>{"permission request"});

    java::Bridge::clearCalls();
    // From the test's own thread the answers are sent at once, without a frame.
    manager->nativeAlertClicked(0);
    manager->didTrackingAuthorized(true);
    manager->didTrackingAuthorized(false);
    EXPECT_EQ(events(), (std::vector<std::string>{"gaeAppTrackingNativeNotAllow", "gaeAppTrackingPopUpAllow",
                                                  "gaeAppTrackingPopUpNotAllow"}));
}
