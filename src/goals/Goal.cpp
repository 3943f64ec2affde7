/*
 * Turns game events into stored goal progress and pays goals out. An event enters at
 * checkGoalCompletion, report picks one matching goal and raises its step, and updateGoal_Status
 * then stores the step, parks the goal for its group, or pays through finishGoal. The lists hold
 * shared pointers to the same GoalData objects, so a status changed through one list shows in the
 * others until findAllGoal reloads them. Payment runs inside one database step, with its reports
 * held back until that step is stored. Tutorial progress follows the same path and afterwards
 * moves the pointer or ends the chain. Calls through the static entry points reach a manager only
 * after init has set running().
 */
#include "goals/Goal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/GameReports.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/GoalAssistAnimation.h"
#include "goals/GoalNotification.h"
#include "goals/GoalTutorial.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

// Returns a reference, so callers both read and assign the pointer through it. The flag is raised
// before the hook is added, so a nested call cannot register the hook twice.
Goal*& running() {
    static Goal* goal = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("Goal", [] { running() = nullptr; });
    }
    return goal;
}

// Without a user row the level is 0, which fails the level 4 rule of the goal-list button and any
// tutorial goal with a level above 0.
int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

void sendEvent(const std::string& name, int value) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", value);
}

// Keeps empty parts, so n separators give n + 1 parts: "12,30" gives two and an empty text gives
// one empty part. Element 0 therefore exists in every result. The separator must not be empty,
// because the search position would then never advance.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The catalogue name of the product whose id starts the text.
std::string productName(const std::string& text) {
    std::unique_ptr<DBProduct> product = DBProduct::getProductInfo(db::leadingInt(text));
    return product ? product->name : "";
}

// These types need the reported target to equal the goal's target text exactly. Type 54 belongs
// here although its neighbours 51 to 53 compare pairs. A type in neither rule is dropped by
// report.
bool usesPlainRule(int type) {
    return (type >= 1 && type <= 3) || (type >= 11 && type <= 15) || (type >= 21 && type <= 23) ||
           (type >= 31 && type <= 35) || (type >= 41 && type <= 43) || type == 54 || type == 61 ||
           type == 62 || (type >= 101 && type <= 108) || (type >= 201 && type <= 210);
}

bool usesPairRule(int type) {
    return type >= 51 && type <= 53;
}

// "12,30" read as "30,12"; a text without two ids stays as it is.
std::string swappedPair(const std::string& target) {
    const std::vector<std::string> ids = split(target, ",");
    return ids.size() == 2 ? ids[1] + "," + ids[0] : target;
}

// Holds what the row layer reports while a group is paid, and passes it on once the outermost step
// has committed: the score bar, a level-up's goal reload and panel then see the stored state.
// Dropped when nothing was stored.
class HeldReports : public GameReports {
  public:
    // The initialiser reads the reports in place before the body installs this object, so
    // previous_ is the earlier receiver and not this one.
    HeldReports() : previous_(&GameReports::shared()) { GameReports::install(this); }
    // Without passOn this is what ends the holding, and the held calls vanish with the vector.
    // After passOn it merely installs the same receiver again.
    ~HeldReports() override { GameReports::install(previous_); }
    HeldReports(const HeldReports&) = delete;
    HeldReports& operator=(const HeldReports&) = delete;

    // Puts the earlier reports back; what was held runs on the reports then in place once the
    // outermost step is stored, so a goal paid inside a larger step (a skip for gems) shows
    // nothing that step may still lose.
    void passOn() {
        // Must come before the calls are handed over: they look up GameReports::shared() when they
        // run, and would otherwise land in this object and be held again.
        GameReports::install(previous_);
        // The calls move into the closure because they may run after this object is gone; it lives
        // only for the payment block in finishGoal.
        db::afterStored([held = std::move(held_)] {
            for (auto& call : held)
                call(GameReports::shared());
        });
        // A moved-from vector has no promised content, so it is emptied explicitly.
        held_.clear();
    }

    void reloadGoals() override {
        hold([](GameReports& r) { r.reloadGoals(); });
    }
    void openLevelUpPanel() override {
        hold([](GameReports& r) { r.openLevelUpPanel(); });
    }
    void sendAnalyticsEvent(const std::string& name, const std::string& first, const std::string& second,
                            int number) override {
        // Captures copies, since the caller's strings may no longer exist when the call is
        // replayed.
        hold([=](GameReports& r) { r.sendAnalyticsEvent(name, first, second, number); });
    }
    void addGemsInPiggyBank(int gems, int rewardKind) override {
        hold([=](GameReports& r) { r.addGemsInPiggyBank(gems, rewardKind); });
    }
    void restoreAllChallenge() override {
        hold([](GameReports& r) { r.restoreAllChallenge(); });
    }
    void updateResource() override {
        hold([](GameReports& r) { r.updateResource(); });
    }
    void updateExperience() override {
        hold([](GameReports& r) { r.updateExperience(); });
    }
    void updateTopBuilder() override {
        hold([](GameReports& r) { r.updateTopBuilder(); });
    }
    void inAppPurchaseCallBack(const std::string& cost) override {
        hold([=](GameReports& r) { r.inAppPurchaseCallBack(cost); });
    }

  private:
    void hold(std::function<void(GameReports&)> call) { held_.push_back(std::move(call)); }

    // Borrowed and put back, never deleted here.
    GameReports* previous_;
    // Replayed in the order in which the calls came in.
    std::vector<std::function<void(GameReports&)>> held_;
};

}  // namespace

// The test keeps the end of some other Goal node from clearing the pointer to the running one.
Goal::~Goal() {
    if (running() == this) running() = nullptr;
}

Goal* Goal::create() {
    return engine::createWith<Goal>();
}

// The lists come first because the button's rule reads the current tutorial step. The tutorial
// pointer waits for a short action, so it starts after init has finished and running() is set.
bool Goal::init() {
    if (!Node::init()) return false;
    setName("Goal");
    findAllGoal();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                       engine::CallFunc::create([this] { loadGoalTutorial(); })));
    loadGoalListButton();
    // Registered last, so that the level rule of the goal-list button first applies at the next
    // showGoalListButton.
    running() = this;
    return true;
}

Goal* Goal::sharedManager() {
    return running();
}

// The static pointer is cleared first, so code that runs during the teardown finds no manager. The
// child pointers are dropped with their nodes, and leaving the parent comes last because it may
// free the object.
void Goal::removeGoal() {
    Goal* goal = running();
    running() = nullptr;
    if (!goal) return;
    goal->arrowTarget = 0;
    goal->goalTutorial = nullptr;
    goal->removeAllChildrenWithCleanup(true);
    goal->goalListItem = nullptr;
    goal->goalListMenu = nullptr;
    goal->removeFromParentAndCleanup(true);
}

// Stops callbacks and actions even when cleanup is false, so the delayed loadGoalTutorial from
// init cannot fire on a detached manager.
void Goal::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    stopAllActions();
    Node::removeFromParentAndCleanup(cleanup);
}

// ---- the lists

void Goal::findAllGoal() {
    // Status 0 and 2 both count reports, 1 waits for its group, and any other status, such as
    // finished, stays in allGoals alone. Since the objects come from a fresh load, a caller that
    // needs an old GoalData across this call must hold its shared pointer.
    activeGoals.clear();
    waitingGoals.clear();
    tutorialGoals.clear();
    allGoals = GoalData::loadAllGoals();
    const int level = playerLevel();
    for (const auto& pair : allGoals) {
        const int status = pair->myGoal->goal_status;
        if (status == 2) {
            activeGoals.push_back(pair);
        } else if (status == 1) {
            waitingGoals.push_back(pair);
        } else if (status == 0) {
            activeGoals.push_back(pair);
            // The level limits only the tutorial list. A goal of level 5 still counts reports for
            // a player of level 4, but is not yet a tutorial step.
            if (pair->goalInfo->goal_tutorial == 1 && level >= pair->goalInfo->goal_level)
                tutorialGoals.push_back(pair);
        }
    }
}

// The pointer belongs to the list's entry and should not be kept across findAllGoal.
const DBGoals* Goal::currentTutorialGoal() const {
    return tutorialGoals.empty() ? nullptr : tutorialGoals.front()->goalInfo.get();
}

// ---- reports and completion

void Goal::checkGoalCompletion(int goalType, const std::string& target, int amount) {
    engine::log("Goal: report %d \"%s\" %d", goalType, target.c_str(), amount);
    if (Goal* goal = running()) goal->report(goalType, target, amount);
}

// Advances at most one goal per report. Unknown types and amounts of zero or less are ignored, so
// progress never goes down here.
void Goal::report(int type, const std::string& target, int amount) {
    const bool pairRule = usesPairRule(type);
    if ((!usesPlainRule(type) && !pairRule) || amount <= 0) return;
    const std::string swapped = pairRule ? swappedPair(target) : target;
    for (size_t i = 0; i < activeGoals.size(); ++i) {
        GoalData& pair = *activeGoals[i];
        const DBGoals& goal = *pair.goalInfo;
        if (goal.goal_type != type) continue;
        // For a plain type swapped equals target, so the second comparison matters only for pairs.
        if (goal.goal_target != target && goal.goal_target != swapped) continue;
        DBMyGoals& mine = *pair.myGoal;
        // A full goal is passed over and does not end the search, so a later goal with the same
        // type and target can still take the report.
        if (mine.goal_current_step >= goal.goal_required) continue;
        // Added in 64 bits so that a large amount cannot overflow before the cap. With step 3,
        // amount 5 and 5 required, the sum 8 is stored as 5; the surplus 3 goes to no other goal.
        const int64_t step = static_cast<int64_t>(mine.goal_current_step) + amount;
        mine.goal_current_step = static_cast<int>(std::min<int64_t>(step, goal.goal_required));
        engine::log("Goal: %d %d/%d", goal.goalid, mine.goal_current_step, goal.goal_required);
        // This may rebuild activeGoals and free what pair, goal and mine refer to, so the loop
        // must return right after it.
        updateGoal_Status(static_cast<int>(i));
        return;
    }
}

// Decides what a changed step means. While the goal is short of its amount only the row is
// written; once full, it waits if another member of its group is still at status 0, and otherwise
// the group is paid.
void Goal::updateGoal_Status(int index) {
    if (index < 0 || static_cast<size_t>(index) >= activeGoals.size()) return;
    // Kept alive through the list rebuilds that finishing the goal makes.
    std::shared_ptr<GoalData> pair = activeGoals[static_cast<size_t>(index)];
    const DBGoals& goal = *pair->goalInfo;
    DBMyGoals& mine = *pair->myGoal;
    if (mine.goal_current_step >= goal.goal_required) {
        // Only status 0 keeps a group open. In a group of three, the first two to finish wait at
        // status 1; the third finds no other member at 0 and pays all three.
        bool groupOpen = false;
        for (const auto& other : allGoals)
            if (other->goalInfo->goal_group == goal.goal_group &&
                other->myGoal->my_goalid != mine.my_goalid && other->myGoal->goal_status == 0)
                groupOpen = true;
        const bool tutorial = goal.goal_tutorial == 1;
        // Taken out before the payment, because storeTutorialEnd runs inside that step and
        // recognises the end of the chain by an empty list.
        if (tutorial) {
            auto at = std::find_if(tutorialGoals.begin(), tutorialGoals.end(),
                                   [&](const auto& t) { return t->myGoal->my_goalid == mine.my_goalid; });
            if (at != tutorialGoals.end()) tutorialGoals.erase(at);
        }
        if (groupOpen) {
            // The lists are not rebuilt here, so the goal remains in activeGoals for now; being
            // full, it is skipped by report.
            db::runStep([&] {
                mine.goal_status = 1;
                mine.updateDatabase(mine.my_goalid);
            });
        } else {
            // finishGoal returns no result. The held row tells the outcome: it reads kFinished
            // after a stored payment, while a failed one gets its earlier status back.
            finishGoal(pair.get());
            // After the payment is stored: a tutorial step has no popup.
            GameHud* h = hud();
            if (!tutorial && h && mine.goal_status == DBMyGoals::kFinished)
                if (GoalNotification* popup = GoalNotification::create(pair)) h->addChild(popup, 1);
        }
        // Moves the pointer to the next step, or hands over to the assist arrow when none is left.
        if (tutorial) loadGoalTutorial();
    } else {
        // Every step is stored, so that a rebuild of the lists or a restart keeps it; inside the
        // step that counted it when there is one.
        db::runStep([&] { mine.updateDatabase(mine.my_goalid); });
    }
    // Runs after every update, tutorial goal or not, and returns at once while steps are pending.
    endTutorialOnce();
}

// Pays every member of the goal's group in one step: statuses, experience, rewards and, where due,
// the end of the tutorial are stored together or not at all.
void Goal::finishGoal(GoalData* goal) {
    if (!goal || !goal->myGoal) return;
    const int myGoalId = goal->myGoal->my_goalid;
    // The goal must still be in activeGoals. After a payment the rebuild removes it, so a second
    // claim of the same goal finds nothing and pays nothing.
    auto active = std::find_if(activeGoals.begin(), activeGoals.end(),
                               [&](const auto& a) { return a->myGoal->my_goalid == myGoalId; });
    if (active == activeGoals.end()) return;
    const int group = goal->goalInfo->goal_group;
    GoalDataList members;
    // Collected from allGoals, because members waiting at status 1 are missing from activeGoals
    // after a rebuild.
    for (const auto& pair : allGoals)
        if (pair->goalInfo->goal_group == group) members.push_back(pair);

    // Filled in the order of members, so that the failure branch can restore each status by index.
    std::vector<int> statusBefore;
    DBUserInfo* user = DBUserInfo::sharedManager();
    bool stored = false;
    {
        // Must exist before the step starts, so that whatever the row calls report is caught. The
        // block ends before the lists are rebuilt, which puts the earlier reports back on both
        // outcomes.
        HeldReports held;
        stored = db::runStep([&] {
            for (const auto& pair : members) {
                statusBefore.push_back(pair->myGoal->goal_status);
                pair->myGoal->goal_status = DBMyGoals::kFinished;
                pair->myGoal->updateDatabase(pair->myGoal->my_goalid);
                // Experience is summed in memory and written once after the loop. Without a user
                // row it is skipped, while the rewards are still added.
                if (user) user->experience += pair->goalInfo->goal_experience;
                DBResources::addResource(pair->goalInfo->goal_reward);
            }
            if (user) user->updateUserDatabase(user->uid);
            storeTutorialEnd();
        });
        if (stored) {
            for (const auto& pair : members) {
                engine::log("Goal: paid %d", pair->goalInfo->goalid);
                sendEvent("Goal_Complete_" + std::to_string(pair->goalInfo->goalid), 1);
            }
            // Reached only for a stored payment; otherwise held is destroyed with its calls
            // unsent.
            held.passOn();
        }
    }
    if (!stored) {
        // Nothing of the payment was kept: memory goes back to what is stored.
        tutorialEndStored_ = false;
        for (size_t i = 0; i < members.size(); ++i)
            members[i]->myGoal->goal_status = statusBefore[i];
        engine::log("Goal: the payment of %d was not stored", goal->goalInfo->goalid);
        // The reload also lets a tutorial step that updateGoal_Status had already taken off the
        // list come back from its stored row.
        findAllGoal();
        return;
    }
    // Replaces the GoalData objects. The local members list keeps the old ones alive until this
    // method returns; a caller that reads the goal afterwards needs its own shared pointer, as
    // updateGoal_Status has.
    findAllGoal();
}

// Fills the step and then takes the ordinary path, so a skipped goal still waits when its group is
// open. A goal that is not in activeGoals is left alone.
void Goal::completeGoal(GoalData* goal) {
    if (!goal || !goal->myGoal) return;
    for (size_t i = 0; i < activeGoals.size(); ++i) {
        GoalData& pair = *activeGoals[i];
        if (pair.myGoal->my_goalid != goal->myGoal->my_goalid) continue;
        pair.myGoal->goal_current_step = pair.goalInfo->goal_required;
        engine::log("Goal: %d %d/%d", pair.goalInfo->goalid, pair.myGoal->goal_current_step,
                    pair.goalInfo->goal_required);
        updateGoal_Status(static_cast<int>(i));
        return;
    }
}

// Expects to be called inside a running step, so that the key shares that step's fate. The flag
// goes up only when this call wrote the key, which keeps the closing panels from showing again on
// later payments.
void Goal::storeTutorialEnd() {
    if (!tutorialGoals.empty() || db::StepSettings::getIntegerForKey("tutorial_complete", 0) != 0) return;
    db::StepSettings::setIntegerForKey("tutorial_complete", 1);
    tutorialEndStored_ = true;
}

// Arrives in one of two states: the paying step has already stored the key and raised the flag, or
// nothing has stored it yet and it is done here. A key found set without the flag means the end
// was already handled.
void Goal::endTutorialOnce() {
    if (!tutorialGoals.empty()) return;
    if (!tutorialEndStored_) {
        // A chain that ended without a paying step (its last goal waits for its group, an
        // older install) stores its end in a step of its own.
        if (db::StepSettings::getIntegerForKey("tutorial_complete", 0) != 0) return;
        // storeTutorialEnd raises the flag within the step; the second function passed to runStep
        // lowers it again.
        if (!db::runStep([&] { storeTutorialEnd(); }, [this] { tutorialEndStored_ = false; })) {
            engine::log("Goal: the end of the tutorial was not stored");
            return;
        }
    }
    // Lowered before the event and the panels, so a nested call finds no flag and a key already
    // set, and stops.
    tutorialEndStored_ = false;
    sendEvent("tutorial_complete", playerLevel());
    GameHud* h = hud();
    // Without a HUD the panels are skipped for good, since the key is already stored; the event
    // has gone out by then.
    if (!h) return;
    h->loadStorePanel(114);
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    if (bar && bar->inAppPack2TimeLeft >= 0) h->loadStorePanel(604);
}

// ---- goal families

bool Goal::isGoalFightType(const DBGoals* goal) {
    if (!goal) return false;
    const int t = goal->goal_type;
    return (t >= 101 && t <= 104) || (t >= 106 && t <= 108);
}

bool Goal::isGoalBuyProductType(const DBGoals* goal) {
    if (!goal) return false;
    const int t = goal->goal_type;
    return t == 1 || t == 2 || t == 3 || t == 11 || t == 21;
}

// Wider than usesPairRule: type 54 belongs to the family but names a single product.
bool Goal::isGoalBreedType(const DBGoals* goal) {
    return goal && goal->goal_type >= 51 && goal->goal_type <= 54;
}

// ---- the tutorial pointer's entry points

void Goal::loadGoalTutorial() {
    GameHud* h = hud();
    if (tutorialGoals.empty()) {
        if (goalTutorial && goalTutorial->getParent()) goalTutorial->selfRemoveAnimation();
        goalTutorial = nullptr;
        GoalAssistAnimation* assist = GoalAssistAnimation::sharedManager();
        if (h && assist && !assist->getParent()) h->addChild(assist, 1);
        return;
    }
    if (!goalTutorial && h) {
        goalTutorial = GoalTutorial::create();
        if (goalTutorial) h->addChild(goalTutorial, 1);
    }
    // Cleared before the step is drawn, because goalFullStep logs a step only while no target is
    // set.
    arrowTarget = 0;
    goalFullStep();
}

void Goal::goalFullStep() {
    if (const DBGoals* goal = currentTutorialGoal(); goal && arrowTarget == 0) {
        // The step is drawn again as its speaker opens and closes; the log says it once.
        char line[96];
        std::snprintf(line, sizeof line, "Goal: tutorial step of goal type %d (goal %d)", goal->goal_type,
                      goal->goalid);
        // Looks from the newest log entry on, so a redraw does not repeat the line. The empty log
        // is tested first because logged is unsigned and logged - 1 would wrap round.
        const size_t logged = engine::Log::size();
        if (logged == 0 || !engine::Log::containsSince(logged - 1, line)) engine::logLine(line);
    }
    if (goalTutorial) goalTutorial->goalFullStep();
}

void Goal::setAnimation() {
    engine::log("Goal: pointer at target %d", arrowTarget);
    // Pending tutorial steps have priority. The assist arrow moves only once the chain is over,
    // and asking for it creates the node if there is none.
    if (!tutorialGoals.empty()) {
        if (goalTutorial) goalTutorial->setAnimation();
    } else if (GoalAssistAnimation* assist = GoalAssistAnimation::sharedManager()) {
        assist->setAnimation();
    }
}

// ---- the goal-list button

void Goal::loadGoalListButton() {
    const float s = UiMetrics::scale();
    goalListItem = StorePanel::createButton(GlobalConstants::ButtonPath + "btn-goal-score.png");
    goalListItem->setName("btnGoalList");
    goalListItem->setScale(s);
    goalListItem->setTag(0);
    goalListItem->setCallback([this](engine::Ref* sender) { goalCallBack(sender); });
    goalListMenu = engine::Menu::create(goalListItem);
    goalListMenu->setName("goalListMenu");
    goalListMenu->alignItemsHorizontallyWithPadding(0);
    addChild(goalListMenu, 10);
    if (SpineObject* actor = SpineObject::create(GlobalConstants::OtherAnimationPath + "btn-goal", 0.1f)) {
        // The actor is a child of a button scaled by s, so 1 / s cancels that: with s = 2 it gets
        // 0.5 and is drawn at 1. A scale of 0 or less falls back to 1 and avoids the division.
        actor->setScale(s > 0 ? 1 / s : 1);
        actor->setPosition(goalListItem->getContentSize().width / 2 - 2.5f, 0);
        actor->startAnimation(10);
        goalListItem->addChild(actor);
    }
    // A button not yet unlocked waits at its hidden place.
    hideGoalListButton();
    showGoalListButton();
}

// Moves the button into view once it is unlocked. The unlock is kept in the settings, so later
// calls skip the conditions, even if the tutorial step that opened it has passed.
void Goal::showGoalListButton() {
    if (!goalListMenu || !goalListItem) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->getBoolForKey("IsShowGoalListButton", false)) {
        const DBGoals* current = currentTutorialGoal();
        if (current && current->goal_type == 202) {
            settings->setBoolForKey("IsShowGoalListButton", true);
        } else if (playerLevel() >= 4 && running() == this) {
            // The test of running() fails during init, so there only the tutorial step of type 202
            // or a stored unlock can show the button.
            settings->setBoolForKey("IsShowGoalListButton", true);
        } else {
            return;
        }
    }
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    // The drawn width counts, hence the scale. With a safe area starting at 20 and a width of 80,
    // x becomes 60, and the button's left edge meets the safe area.
    const float width = goalListItem->getContentSize().width * goalListItem->getScaleX();
    goalListMenu->setPosition(safe.origin.x + width / 2, UiMetrics::winSize().height - 102 * s);
}

// Parks the menu left of the screen instead of removing it. The stored unlock is untouched, so
// showGoalListButton can bring it back.
void Goal::hideGoalListButton() {
    if (!goalListMenu) return;
    const float s = UiMetrics::scale();
    goalListMenu->setPosition(-100 * s, UiMetrics::winSize().height - 156 * s);
}

void Goal::goalCallBack(engine::Ref*) {
    const DBGoals* current = currentTutorialGoal();
    // During the tutorial the button answers only at steps of type 202 and 204. With no step
    // pending, current is null and the tap goes through.
    if (current && current->goal_type != 202 && current->goal_type != 204) return;
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->touchMode == 1)
        if (GameHud* h = hud()) h->loadStorePanel(109);
}

// ---- texts and icons

std::string Goal::replaceString(const std::string& text, const std::string& find, const std::string& with) {
    // Keeps an empty search text away from split, which would never finish with it.
    if (find.empty()) return text;
    const std::vector<std::string> parts = split(text, find);
    if (parts.size() == 1) return text;
    std::string joined = parts[0];
    for (size_t i = 1; i < parts.size(); ++i)
        joined += with + parts[i];
    // An empty result gives the original back: "%@" replaced by an empty name stays "%@", while
    // "Buy %@" becomes "Buy ".
    return joined.empty() ? text : joined;
}

// Fills the placeholders by goal type, then swaps the creature word. Since productName gives an
// empty text for an unknown product, such a placeholder normally just disappears.
std::string Goal::convertedString(const std::string& text, const DBGoals* goal) {
    if (!goal) return text;
    std::string result = text;
    const std::string& target = goal->goal_target;
    switch (goal->goal_type) {
        case 11:
        case 12:
        case 15:
        case 21:
        case 22:
        case 23:
        case 31:
        case 54:
        case 61:
        case 62:
            result = replaceString(result, "%@", productName(target));
            break;
        case 13:
        case 35:
        case 41: {
            // The target holds an id and a number: "7,3" puts the name of product 7 at "%@" and 3
            // at "%d". Any other form leaves both placeholders in the text.
            const std::vector<std::string> parts = split(target, ",");
            if (parts.size() == 2) {
                result = replaceString(result, "%@", productName(parts[0]));
                result = replaceString(result, "%d", parts[1]);
            }
            break;
        }
        case 34:
            result = replaceString(result, "%@", productName(target));
            // Here the number is the required amount, as the target holds only the product.
            result = replaceString(result, "%d", std::to_string(goal->goal_required));
            break;
        case 51:
        case 52:
        case 53: {
            // Split instead of replaced, because the two "%@" take different names and
            // replaceString would fill both with one. Exactly two placeholders give the three
            // parts needed; other texts stay unchanged.
            const std::vector<std::string> parts = split(result, "%@");
            const std::vector<std::string> ids = split(target, ",");
            if (parts.size() == 3)
                result = parts[0] + productName(ids[0]) + parts[1] +
                         productName(ids.size() > 1 ? ids[1] : "") + parts[2];
            break;
        }
        default:
            break;
    }
    GameApplication* app = GameApplication::sharedApplication();
    // A build without a creature word keeps the goal's own word.
    if (app && !app->themeWord.empty()) {
        result = replaceString(result, "Dragon", app->themeWord);
        result = replaceString(result, "dragon", app->themeWord);
    }
    return result;
}

std::string Goal::getGoalIconName(const DBGoals* goal) {
    const std::string list = GlobalConstants::StoreGoalListPath;
    if (!goal) return list + "bg-goal-default_2.png";
    const std::string& target = goal->goal_target;
    // Element 0 exists even for an empty target, since split returns at least one part.
    const std::string first = split(target, ",")[0];
    switch (goal->goal_type) {
        case 11:
        case 12:
            return "Images/Habitat/Icon/i" + target + ".png";
        case 31:
        case 34:
            return "Images/Farm/Icon/i" + target + ".png";
        case 35:
            return "Images/Farm/Icon/i" + first + ".png";
        case 61:
        case 62:
            return "Images/OuterDecor/Icon/i" + target + ".png";
        case 21:
        case 22:
        case 23:
        case 54:
            return Objects::getIconName(db::leadingInt(target));
        case 41:
            return Objects::getIconName(db::leadingInt(first));
        case 51:
        case 52:
        case 53:
            return list + "bg-goal-breed-icon.png";
        case 101:
        case 102:
        case 103:
        case 104:
        case 105:
        case 106:
        case 107:
        case 108:
            return list + "bg-goal-battle-icon.png";
        default:
            return list + "bg-goal-default_2.png";
    }
}

std::string Goal::getIconForGoal(const GoalData*) {
    return GlobalConstants::StoreGoalListPath + "bg-goal-default.png";
}

// Returns a node that is not yet attached, with a content size equal to the drawn icon, so callers
// can lay it out by its size.
engine::Node* Goal::getGoalIconNode(const DBGoals* goal) {
    const float s = UiMetrics::scale();
    engine::Node* node = engine::Node::create();
    node->setName("goalIcon");
    engine::Sprite* icon = engine::Sprite::create(getGoalIconName(goal));
    icon->setName("imgGoalIcon");
    const engine::Size size = icon->getContentSize();
    // Fits the width to 50 * s and keeps the proportions: at s = 1 an icon of 200 by 100 is scaled
    // by 0.25 to 50 by 25. A zero width is left alone to avoid the division.
    if (size.width > 0) icon->setScale(50 * s / size.width);
    const engine::Size scaled(size.width * icon->getScaleX(), size.height * icon->getScaleY());
    icon->setPosition(scaled.width / 2, scaled.height / 2);
    node->addChild(icon);
    node->setContentSize(scaled);
    return node;
}
