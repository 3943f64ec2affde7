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
