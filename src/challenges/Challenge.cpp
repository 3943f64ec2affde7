#include "challenges/Challenge.h"

#include "core/GameApplication.h"
#include "engine/log.h"

Challenge* Challenge::create(int challengeType) {
    return engine::createWith<Challenge>(challengeType);
}

bool Challenge::init(int type) {
    if (!Node::init()) return false;
    setName("Challenge");
    challengeType = type;
    return true;
}

void Challenge::showButton() {
    buttonShown = true;
}

void Challenge::hideButton() {
    buttonShown = false;
}

void Challenge::restoreAllChallenge() {
    engine::log("Challenge: restoring the challenges is not built yet");
}

bool Challenge::isChallengeMoveSpin() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return false;
    for (Challenge* challenge : app->challengeObjects)
        if (challenge && (challenge->challengeType == 3 || challenge->challengeType == 4)) return true;
    return false;
}

void Challenge::subClassFunction(int code) {
    switch (code) {
        case 2: {
            GameApplication* app = GameApplication::sharedApplication();
            if (app) app->selectedObjectIds.clear();
            [[fallthrough]];
        }
        case 1:
        case 3:
        case 5:
        case 6:
        case 11:
            engine::log("Challenge: code %d", code);
            break;
        default:
            break;
    }
}

void Challenge::addRewardValueIndex(int kind, engine::Node* from, const engine::Vec2& point, int amount) {
    (void)from;
    engine::log("Challenge: reward kind %d, %d at (%g, %g)", kind, amount, static_cast<double>(point.x),
                static_cast<double>(point.y));
}
