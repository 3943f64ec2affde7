// A new player's island (HudTest) with the campaign's panels one call away: the battle list of a
// valley, the map list, the player's progress rows and the energy settings as a test sets them.
#pragma once

#include <sqlite3.h>

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/RowAccess.h"
#include "island/HudFixture.h"
#include "ui/AlertView.h"

class CampaignTest : public HudTest {
  protected:
    template <class Panel>
    Panel* open(int panelId) {
        hud()->loadStorePanel(panelId);
        run->frame();
        return findPanel<Panel>();
    }
    template <class Panel>
    Panel* findPanel() const {
        for (engine::Node* child : hud()->getChildren())
            if (auto* panel = dynamic_cast<Panel*>(child)) return panel;
        return nullptr;
    }
    // The valleys' progress rows, as the map list makes them at its first opening.
    void makeProgressRows() {
        hud()->loadStorePanel(103);
        run->frame();
        for (engine::Node* child : hud()->getChildren())
            if (child->getName() == "MapList_2") {
                child->removeFromParentAndCleanup(true);
                break;
            }
    }
    AlertView* alert() const { return findPanel<AlertView>(); }

    static void setEnergy(int amount, int64_t time) {
        auto* settings = engine::UserDefault::getInstance();
        settings->setIntegerForKey("energy_amount", amount);
        settings->setIntegerForKey("last_energy_time", static_cast<int>(time));
        settings->flush();
    }
    static int energyAmount() {
        return engine::UserDefault::getInstance()->getIntegerForKey("energy_amount");
    }
    static int64_t energyTime() {
        return engine::UserDefault::getInstance()->getIntegerForKey("last_energy_time");
    }

    // The watched and closed video the Java side reports.
    void watchVideo() {
        VideoAdsManager* ads = VideoAdsManager::sharedManager();
        ads->videoAdsShowCompleted();
        ads->loadRewardAdsComplete();
        run->frame();
    }

    static std::string rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db::userDatabase(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return "error";
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* read = sqlite3_column_text(statement, i);
                row += (i ? "|" : "") + std::string(read ? reinterpret_cast<const char*>(read) : "");
            }
            out += (out.empty() ? "" : "\n") + row;
        }
        sqlite3_finalize(statement);
        return out;
    }
    static void exec(const std::string& sql) {
        sqlite3_exec(db::userDatabase(), sql.c_str(), nullptr, nullptr, nullptr);
    }
};
