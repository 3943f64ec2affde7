// A player whose file was edited to the largest numbers it can hold: the start and every panel
// that computes a prize or a price from the level, the experience or an amount stay in an int's
// range (the sanitizer build stops at the first overflow).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "island/HudFixture.h"
#include "rewards/LuckyGiftManager.h"

namespace {

void execOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

class TamperedPlayerTest : public HudTest {
  protected:
    // Opens a panel by its button, lets it compute and animate, and closes it as the back key does.
    void visit(const std::string& button) {
        if (!run->tapNode(button)) {
            ADD_FAILURE() << "no button " << button;
            return;
        }
        run->advance(2);
        run->keyBack();
        run->advance(0.5);
        // A panel whose back key asks first: the question is answered no.
        while (run->find("AlertView")) {
            run->keyBack();
            run->advance(0.3);
        }
    }
};

TEST_F(TamperedPlayerTest, TheLargestStoredLevelExperienceAndAmountsPlayWithoutOverflow) {
    launch();
    run->shutdown(true);
    run.reset();
    // 9e18 is read back as the largest int.
    execOn(folder + "database.sqlite",
           "UPDATE users SET levelid=9e18, experience=9e18; UPDATE resources SET amount=9e18, capacity=9e18; "
           "UPDATE my_product SET my_level=9e18 WHERE productid=5001");
    launch();
    ASSERT_EQ(DBUserInfo::sharedManager()->levelid, INT_MAX);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, INT_MAX);
    EXPECT_EQ(DBResources::amountOfResource(1), INT_MAX);
    EXPECT_EQ(bar()->amountLabels[0]->getString(), StorePanel::getStringFromValue(INT_MAX));

    // The start-up panels, closed as the player closes them.
    run->advance(2);
    for (const char* close : {"btnChallengeClose", "btnClose", "btnCross"}) {
        if (run->find(close)) run->tapNode(close);
        run->advance(0.5);
    }
    // The prizes grow with the level up to the largest amount there is.
    EXPECT_EQ(LuckyGiftManager::getValueForType(1), INT_MAX);
    EXPECT_EQ(LuckyGiftManager::getValueForType(4), INT_MAX);
    EXPECT_EQ(LuckyGiftManager::getValueForType(7), 10);
    for (const char* panel :
         {"btnLuckyGift", "btnSpin", "btnDailyTask", "btnFreeRewards", "btnMarge", "btnMahjong"})
        visit(panel);
    EXPECT_EQ(DBUserInfo::sharedManager()->levelid, INT_MAX);
    EXPECT_EQ(DBResources::amountOfResource(2), INT_MAX);
}
