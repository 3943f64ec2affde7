// The reminders of the island's timers as the activity receives them: an egg hatching, a breeding,
// a crop, an obstacle's removal and the lucky gift's free spin each send the loading background as
// it is, with no picture rendered first.
#include <map>
#include <string>

#include "bridges/LocalNotificationManager.h"
#include "core/db/Statement.h"
#include "farm/FarmFixture.h"
#include "java/fake_java.h"
#include "rewards/LuckyGiftManager.h"

namespace {

class RemindersTest : public FarmTest {
  protected:
    static void setRow(int myProductId, const std::string& link, int64_t stamp) {
        db::Statement update(GameApplication::sharedApplication()->UserDatabase,
                             "UPDATE my_product SET my_product_id=?, time_stamp=? WHERE my_productid=?");
        ASSERT_TRUE(update.prepared());
        update.bind(1, link);
        update.bind(2, stamp);
        update.bind(3, myProductId);
        EXPECT_TRUE(update.stepDone());
    }
    // The activity's method and picture for each notification id, the last call of each.
    static std::map<int, std::string> reached() {
        std::map<int, std::string> out;
        for (const auto& call : java::FakeJava::notifications())
            if ((call.method == "showLocalNotification" || call.method == "ga") && call.args.size() >= 5)
                out[std::stoi(call.args[3])] = call.method + " " + call.args[4];
        return out;
    }
};

}  // namespace

TEST_F(RemindersTest, EveryTimerReminderSendsTheLoadingBackgroundStraightToTheActivity) {
    launch();
    // Every timer starts at the next start, when the lucky gift's six hours are over.
    constexpr int kAway = 21601;
    const int64_t now = GameApplication::getTime() + kAway;
    // An egg hatching in the nursery's first slot.
    addRow(3002, 0, 0, 0, std::to_string(app()->nurseryProducts.at(0)->my_productid) + ",0", now);
    // A breeding of the new player's dragon with a second one.
    const int second = addRow(3002, 0, 0, 1, std::to_string(app()->habitatProducts.at(1)->my_productid));
    DBMyBreed breed;
    breed.my_productid_1 = app()->dragonProducts.at(0)->my_productid;
    breed.my_productid_2 = second;
    breed.result_productid = 3001;
    breed.time_stamp = now;
    breed.my_productid_lab = app()->breedLabProducts.at(0)->my_productid;
    for (std::string* text : {&breed.ext1, &breed.ext2, &breed.ext3, &breed.ext4, &breed.ext5, &breed.ext6,
                              &breed.ext7, &breed.ext8, &breed.ext9})
        *text = "0";
    breed.insertIntoDatabase();
    // Sunberries growing on the plot, and the first obstacle being cleared.
    setRow(app()->farmProducts.at(0)->my_productid, "1101", now);
    const std::shared_ptr<DBMyProduct> obstacle = app()->obstacleProducts.at(0);
    setRow(obstacle->my_productid, obstacle->my_product_id, now);
    run->moveClock(kAway);
    java::Bridge::clearCalls();
    restart();
    run->advance(0.1);

    // The free spin the six hours earned, spent: the next countdown's reminder.
    ASSERT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 1);
    LuckyGiftManager::sharedManager()->loadLuckyGiftPanel();
    ASSERT_TRUE(run->tapNode("btnFreeSpin"));
    run->advance(15);
    EXPECT_EQ(LuckyGiftManager::getLuckyGiftSpin(), 0);

    const std::string straight = "showLocalNotification " + LocalNotificationManager::loadingBackground();
    const std::map<int, std::string> expected = {
        {3001, straight}, {3002, straight}, {3003, straight}, {3004, straight}, {4001, straight}};
    std::map<int, std::string> timers;
    for (const auto& [id, call] : reached())
        if (id >= 3000) timers[id] = call;
    EXPECT_EQ(timers, expected);
}
