// Rebuilding the owned product lists reads each category's main category once per rebuild: the next
// rebuild sees the category table as it is then, and a category read that fails still prints its
// line for every owned row, as a read per row did.
#include <gtest/gtest.h>

#include <string>

#include "DbFixture.h"

namespace {

class OwnedListRebuild : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        addCategory(1, 0);  // farms
        addCategory(8, 0);  // decorations
        addCategory(101, 1);
        addProduct(10, 101, "1");
        addProduct(20, 8, "1");
        addOwned(10, 3);
        addOwned(20, 2);
    }
};

TEST_F(OwnedListRebuild, EachRebuildFilesByTheCategoriesAsTheyAreThen) {
    app->reloadObjects();
    EXPECT_EQ(app->farmProducts.size(), 3u);
    EXPECT_EQ(app->decorProducts.size(), 2u);
    exec(reference(), "UPDATE categories SET parent=8 WHERE categoryid=101");
    app->reloadObjects();
    EXPECT_TRUE(app->farmProducts.empty());
    EXPECT_EQ(app->decorProducts.size(), 5u);
    EXPECT_EQ(app->decorProductInfos.size(), 5u);
}

TEST_F(OwnedListRebuild, AFailingCategoryReadPrintsForEveryOwnedRow) {
    exec(reference(), "DROP TABLE categories");
    testing::internal::CaptureStdout();
    app->reloadObjects();
    const std::string line = "Error: failed to prepare statement with message 'no such table: categories'.\n";
    std::string expected;
    for (int row = 0; row < 5; ++row)
        expected += line;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    EXPECT_EQ(app->otherProducts.size(), 5u);
}

}  // namespace
