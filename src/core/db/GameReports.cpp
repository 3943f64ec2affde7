/*
 * Hands each report of the row layer to one receiver: the installed object or, while none is
 * installed, a recorder that appends one text line per call. The receiver is looked up at every
 * shared() call, so an install takes effect from the next lookup on. The recorder's lines pile up
 * in call order until the restart reset empties them.
 */
#include "core/db/GameReports.h"

#include "core/db/RowAccess.h"

namespace {
// Held without ownership: whoever installed the object must call install(nullptr) before
// destroying it, or the next shared() would return a dangling reference.
GameReports* sInstalled = nullptr;
}

GameReports& GameReports::shared() {
    return sInstalled ? *sInstalled : GameReportsRecorder::standard();
}

void GameReports::install(GameReports* reports) {
    sInstalled = reports;
}

GameReportsRecorder& GameReportsRecorder::standard() {
    static GameReportsRecorder recorder;
    static bool armed = false;
    // Reached on every call, but registers the reset only while `armed` is false; the reset lowers
    // the flag again, so the first use after a restart registers anew.
    db::clearAtRestart(armed, "GameReportsRecorder", [] { recorder.calls.clear(); });
    return recorder;
}

void GameReportsRecorder::reloadGoals() {
    calls.push_back("reloadGoals");
}

void GameReportsRecorder::openLevelUpPanel() {
    calls.push_back("openLevelUpPanel");
}

void GameReportsRecorder::sendAnalyticsEvent(const std::string& name, const std::string& first,
                                             const std::string& second, int number) {
    calls.push_back("analytics " + name + " " + first + " " + second + " " + std::to_string(number));
}

void GameReportsRecorder::addGemsInPiggyBank(int gems, int rewardKind) {
    calls.push_back("piggyBank " + std::to_string(gems) + " " + std::to_string(rewardKind));
}

void GameReportsRecorder::restoreAllChallenge() {
    calls.push_back("restoreAllChallenge");
}

void GameReportsRecorder::updateResource() {
    calls.push_back("updateResource");
}

void GameReportsRecorder::updateExperience() {
    calls.push_back("updateExperience");
}

void GameReportsRecorder::updateTopBuilder() {
    calls.push_back("updateTopBuilder");
}

void GameReportsRecorder::inAppPurchaseCallBack(const std::string& cost) {
    calls.push_back("inAppPurchaseCallBack " + cost);
}
