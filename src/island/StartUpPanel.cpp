/*
 * Decides once which greeting popups are due and then opens them one by one. sharedManager makes
 * the queue, init asks each feature and appends its tag in showing order, and startUpCallBack
 * takes the front tag and opens its popup. Each later call to startUpCallBack moves the series on
 * by one entry.
 */
#include "island/StartUpPanel.h"

#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "goals/DailyBonusNode.h"
#include "minigames/JigsawManager.h"
#include "panels/StandInsStore.h"
#include "rewards/SpinPanel.h"
#include "store/TodaysOffer.h"
#include "ui/HudFeatureNode.h"
#include "ui/VELKScoreBar.h"

namespace {

// Returned by reference so that callers can set the pointer as well as read it.
StartUpPanel*& instance() {
    static StartUpPanel* queue = nullptr;
    return queue;
}

// Registers the handler once for each queue's life. When it runs, it releases the queue, clears
// the pointer and disarms itself, so the next sharedManager call builds a new queue and registers
// again.
void armRestart() {
    static bool armed = false;
    if (armed) return;
    armed = true;
    engine::Registry::add("StartUpPanel", [] {
        if (StartUpPanel* queue = instance()) queue->release();
        instance() = nullptr;
        armed = false;
    });
}

}  // namespace

StartUpPanel* StartUpPanel::create() {
    return engine::createWith<StartUpPanel>();
}

StartUpPanel* StartUpPanel::sharedManager() {
    if (instance()) return instance();
    armRestart();
    // Known before init, which opens the first popup: a popup that asks for the queue while it
    // opens gets this one.
    auto* queue = new StartUpPanel();
    instance() = queue;
    if (!queue->init()) {
        // Cleared before the delete so that nobody can be handed the dead queue. The registered
        // handler stays in place and copes with a null pointer.
        instance() = nullptr;
        delete queue;
        return nullptr;
    }
    return queue;
}

bool StartUpPanel::init() {
    if (!Node::init()) return false;
    setName("StartUpPanel");
    queue.clear();
    // Still a success: the empty queue becomes the shared one, and later calls return it without
    // asking the features again.
    if (HudFeatureNode::firstTutorialGoal()) return true;

    GameApplication* app = GameApplication::sharedApplication();
    if (app)
        for (size_t i = 0; i < app->challengeObjects.size(); ++i) {
            // Only the first challenge that is ready gets in. If entries 0 and 1 are not ready and
            // 2 is, the index becomes 2 and the search stops.
            Challenge* challenge = app->challengeObjects[i];
            if (challenge && challenge->isStartUpEnable()) {
                challengeIndex = static_cast<int>(i);
                queue.push_back(5);
                break;
            }
        }
    if (DailyBonusNode::sharedManager()->isStartUpEnable()) queue.push_back(1);
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    if (bar && bar->isInAppPackButtonShow()) queue.push_back(6);
    // Asked for what the question sets up; the campaign offer never opens from here.
    CampaignOffer::sharedManager()->isStartUpEnable();
    if (TodaysOffer::sharedManager()->isStartUpEnable()) queue.push_back(2);
    if (SpinPanel::isStartUpEnable()) queue.push_back(3);
    if (JigsawManager::sharedManager()->isStartUpEnable()) queue.push_back(8);
    // The same for the small purchase button's flag; the small offer never opens from here.
    if (bar) bar->isInAppSmallButtonShow();
    // Comes after all the tags are in, so the first popup opens with the rest already waiting.
    // With only the daily bonus and the jigsaw due, the queue is 1, 8; this opens 1 and leaves 8.
    startUpCallBack();
    return true;
}

void StartUpPanel::startUpCallBack() {
    if (queue.empty()) return;
    // Taken off before its popup opens, so a popup that clears or calls back at once finds the
    // queue as it should be.
    const int tag = queue.front();
    queue.pop_front();
    GameApplication* app = GameApplication::sharedApplication();
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    switch (tag) {
        case 1:
            DailyBonusNode::sharedManager()->loadDailyBonusPanel();
            break;
        case 2:
            TodaysOffer::sharedManager()->loadTodaysOfferPanel();
            break;
        case 3:
            SpinPanel::loadSpinPanel();
            break;
        case 4:
            CampaignOffer::sharedManager()->loadCampaignOfferPanel();
            break;
        case 5:
            // The index was remembered in init, and the list may have changed by the time this
            // entry's turn comes, so it is checked again.
            if (app && challengeIndex >= 0 &&
                static_cast<size_t>(challengeIndex) < app->challengeObjects.size() &&
                app->challengeObjects[static_cast<size_t>(challengeIndex)])
                app->challengeObjects[static_cast<size_t>(challengeIndex)]->loadStartUpPanel();
            break;
        case 6:
            if (bar) bar->inAppPackCallBack(nullptr);
            break;
        case 7:
            if (bar) bar->inAppSmallCallBack(nullptr);
            break;
        case 8:
            JigsawManager::sharedManager()->loadStartUpPanel();
            break;
        default:
            engine::log("StartUpPanel: no popup has tag %d", tag);
            break;
    }
}

// Drops only what is still waiting. A popup already open stays, and its call to startUpCallBack
// then finds nothing to do.
void StartUpPanel::clearStartUp() {
    queue.clear();
}

void StartUpPanel::clearSpinTag() {
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if (*it == 3) {
            // Erasing invalidates the iterator, so the loop must end here and not step on.
            queue.erase(it);
            return;
        }
}
