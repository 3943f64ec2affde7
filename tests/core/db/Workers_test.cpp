// Workers: the shipped kinds, the player's workers and the builders the store and the island
// assign to objects.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "core/db/DBHumanInfo.h"
#include "core/db/DBMyHuman.h"

// addWorker writes only a database row, while builders() also puts an object for each row into
// lists.builders, so a worker added with addWorker alone is not in that list.
class Workers : public DbFixture {
  protected:
    void addWorker(int humanId, int workType, int assigned = 0) {
        DBMyHuman row;
        row.humanid = humanId;
        row.work_type = workType;
        row.assign_mypid = assigned;
        row.ext2 = row.ext3 = row.ext4 = row.ext5 = row.ext6 = row.ext7 = row.ext8 = row.ext9 = "0";
        row.insertIntoDatabase();
    }
    void builders(std::initializer_list<int> assignments) {
        for (int assigned : assignments) {
            addWorker(1201, 3, assigned);
            // The id is the list size plus one, which fits only when my_human is empty beforehand:
            // builders({0, 55}) makes rows 1 and 2. A call to addWorker before builders() would
            // shift the ids.
            lists.builders.push_back(DBMyHuman::create(static_cast<int>(lists.builders.size()) + 1));
        }
    }
};

TEST_F(Workers, BulkDeleteRemovesAtMostCountOfTheKindWithWorkTypeTwo) {
    addWorker(1201, 2);
    addWorker(1201, 3);
    addWorker(1201, 2);
    addWorker(1101, 2);
    addWorker(1201, 2);
    // Three rows match both 1201 and work type 2, so a count of 2 leaves one. With the 1201 row of
    // type 3 and the 1101 row, three remain.
    DBMyHuman::deleteMyHuman(1201, 2);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_human WHERE humanid=1201 AND work_type=2"), 1);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_human"), 3);
    EXPECT_EQ(DBMyHuman::loadMyHumansFromDb().size(), 3u);
}

TEST_F(Workers, BuildersAreAssignedAndReleasedInListOrder) {
    builders({0, 55});
    EXPECT_TRUE(DBMyHuman::isBuilderFree());
    EXPECT_EQ(DBMyHuman::totalFreeBuilder(), 1);
    // Assignment 0 means free, so row 1 takes 77 and row 2 keeps 55.
    DBMyHuman::assignBuilderInWork(77);
    EXPECT_FALSE(DBMyHuman::isBuilderFree());
    EXPECT_EQ(DBMyHuman(1).assign_mypid, 77);
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"updateTopBuilder"}));

    DBMyHuman::assignBuilderInWork(78);  // nobody free: nothing happens
    DBMyHuman::releaseBuilderFromWork(99);
    EXPECT_EQ(reports.calls.size(), 1u);
    EXPECT_EQ(DBMyHuman(2).assign_mypid, 55);

    // The release looks for the object's id, not the worker's: 55 frees row 2, while row 1 stays
    // on 77, hence one free builder.
    DBMyHuman::releaseBuilderFromWork(55);
    EXPECT_EQ(DBMyHuman(2).assign_mypid, 0);
    EXPECT_EQ(DBMyHuman::totalFreeBuilder(), 1);
}

TEST_F(Workers, NoBuildersMeansNoneFree) {
    EXPECT_FALSE(DBMyHuman::isBuilderFree());
}

TEST_F(Workers, KindsAndTheBarracksList) {
    exec(reference(),
         "INSERT INTO human_info (humanid, name, categoryid) VALUES (1201, 'Builder', 1002);"
         "INSERT INTO human_info (humanid, name, categoryid) VALUES (1101, 'Farmer', 1001);");
    EXPECT_EQ(DBHumanInfo::loadHumansFromDb().size(), 2u);
    // The inserted rows carry no work type, so the loader has to map it: 3 finds the Builder and 2
    // the Farmer.
    auto builderKinds = DBHumanInfo::loadHumansFromDbForWorkType(3);
    ASSERT_EQ(builderKinds.size(), 1u);
    EXPECT_EQ(builderKinds[0]->name, "Builder");
    EXPECT_EQ(builderKinds[0]->unusedText, "");
    EXPECT_EQ(DBHumanInfo::loadHumansFromDbForWorkType(2)[0]->humanid, 1101);

    DBMyHuman soldier;
    soldier.humanid = 1101;
    soldier.assign_my_barraksid = 9;
    soldier.insertIntoDatabase();
    addWorker(1201, 3);
    auto barracks = DBMyHuman::getHumanForBarracks(9);
    ASSERT_EQ(barracks.size(), 1u);
    EXPECT_EQ(barracks[0]->humanid, 1101);
}
