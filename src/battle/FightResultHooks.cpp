/*
 * Forwards each request to the function installed for it, or logs the request with its ids when
 * that member is empty. The five calls share the one Hooks object behind installed() and look it
 * up anew each time, so an answer set or dropped between two calls counts from the next one.
 */
#include "battle/FightResultHooks.h"

#include "challenges/Challenge.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace FightResultHooks {

// The first call gives the registry a function that puts an empty Hooks back, and armed keeps
// later calls from adding it twice. The reference leads to the shared object, so assigning a
// member through it installs the answer for every caller.
Hooks& installed() {
    static Hooks hooks;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("FightResultHooks", [] { hooks = Hooks(); });
    }
    return hooks;
}

namespace {

// Lets the log lines take a null challenge, or one without its inner row, by giving 0.
int idOf(const Challenge* challenge) {
    return challenge && challenge->challenge ? challenge->challenge->challengeid : 0;
}

}  // namespace

void createChallengeOption(int challengeId, int componentIndex) {
    if (installed().createChallengeOption)
        installed().createChallengeOption(challengeId, componentIndex);
    else
        engine::log("FightResults: the island does not take challenge %d's dragon (component %d) yet",
                    challengeId, componentIndex);
}

void createObjectFromInventory(int inventoryIndex) {
    if (installed().createObjectFromInventory)
        installed().createObjectFromInventory(inventoryIndex);
    else
        engine::log("FightResults: the island does not place inventory item %d yet", inventoryIndex);
}

void selectChallenge(Challenge* challenge) {
    if (installed().selectChallenge)
        installed().selectChallenge(challenge);
    else
        engine::log("FightResults: challenge %d is not selected on the island yet", idOf(challenge));
}

void openChallenge1MapList(Challenge* challenge) {
    if (installed().openChallenge1MapList)
        installed().openChallenge1MapList(challenge);
    else
        engine::log("FightResults: Challenge1MapList of challenge %d is not built yet", idOf(challenge));
}

void openChallenge2(Challenge* challenge) {
    if (installed().openChallenge2)
        installed().openChallenge2(challenge);
    else
        engine::log("FightResults: Challenge2 of challenge %d is not built yet", idOf(challenge));
}

}  // namespace FightResultHooks
