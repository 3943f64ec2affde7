// The merge game in a new player's running game: the island at 1920 x 1080 (UI scale 1.5), the
// manager made by the score bar with its data loaded, and helpers to open the board, place items
// and play videos.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBResources.h"
#include "core/db/Transaction.h"
#include "engine/scheduler.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "java/natives.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "minigames/MargeProduct.h"

class MargeTest : public HudTest {
  protected:
    // A player of that level on the island, the merge lists loaded.
    void start(int level = 6) {
        launch();
        if (HasFatalFailure()) return;
        setLevel(level);
        run->advance(0.2);
        ASSERT_TRUE(manager()->dataLoaded);
    }

    static MargeManager* manager() { return MargeManager::sharedManager(); }
    static MargeGamePlay* board() { return MargeGamePlay::sharedManager(); }
    static int chain() { return manager()->chainLength(); }

    // Opens the board through its HUD button, past what a later start opened over the island; the
    // first opening's two boxes are skipped unless asked for.
    MargeGamePlay* open(bool firstTimeBoxes = false) {
        if (!firstTimeBoxes) engine::UserDefault::getInstance()->setBoolForKey("isMargeFirstTime", true);
        closeStartUpPanels();
        press("btnMarge");
        return board();
    }
    void close() {
        if (board()) board()->removeFromParentAndCleanup(true);
    }

    static sqlite3* user() { return GameApplication::sharedApplication()->UserDatabase; }
    static void exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(user(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    static int number(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(user(), sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return value;
    }
    // (level, state) of every stored item, in row order.
    static std::vector<std::pair<int, int>> storedItems() {
        std::vector<std::pair<int, int>> rows;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(user(), "SELECT product_index, is_box FROM my_marge_products", -1, &s,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                rows.emplace_back(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1));
        sqlite3_finalize(s);
        return rows;
    }
    // Stored items given before the board opens.
    static void addItem(int level, int state) {
        exec(
            "INSERT INTO my_marge_products "
            "(product_index,is_box,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
            "VALUES(" +
            std::to_string(level) + "," + std::to_string(state) + ",'0','0','0','0','0','0','0','0','0')");
    }
    // Several stored items, (level, state) each, in one commit.
    static void addItems(const std::vector<std::pair<int, int>>& stored) {
        db::Transaction transaction(user());
        for (const auto& [level, state] : stored)
            addItem(level, state);
    }
    static void setHighest(int level) {
        engine::UserDefault::getInstance()->setIntegerForKey("KeyMaxUnlockProductIndex", level);
        manager()->setTotalPage();
    }
    // The board's item of a page-list index.
    static MargeProduct* item(int index) {
        for (MargeProduct* it : board()->items)
            if (it->index == index) return it;
        return nullptr;
    }
    static int coins() { return DBResources::amountOfResource(1); }
    static int gems() { return DBResources::amountOfResource(2); }

    // A drag of an item's centre onto a window point, as a finger does it.
    void dragItem(MargeProduct* it, engine::Vec2 to) {
        const engine::Vec2 from = harness::Harness::centreOf(it);
        run->drag(from, to, 0.25);
        run->frame();
    }

    // The rewarded video.
    static void videoLoaded(bool loaded) {
        java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", loaded ? "true" : "false");
    }
    void watchVideo(bool toTheEnd) {
        if (toTheEnd) java::Natives::deliver(java::kApplovinMaxAdsManager, "onRewardedVideoCompleted");
        java::Natives::deliver(java::kApplovinMaxAdsManager, "onRewardedVideoClosed");
        run->frame();
        run->frame();
    }
    // Taps a button of a panel by its name, at its place on the screen.
    void pressIn(engine::Node* panel, const std::string& name) const {
        ASSERT_NE(panel, nullptr);
        auto* item = dynamic_cast<engine::MenuItem*>(panel->findDescendant(name));
        ASSERT_NE(item, nullptr) << name;
        tapOn(item);
    }
};
