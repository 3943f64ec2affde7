// Element flags, tabs and rarity stars of a dragon, and the two nodes built on them.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "battle/DBMyFighter.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "testing/harness.h"
#include "ui/ScrollableButton.h"
#include "ui/StorePanel.h"

namespace {

// StorePanel's loaders return a node whose child sprites form a row, and picturesOf flattens that
// row into file, position and on-screen size so that it can be compared exactly. Most tests feed
// the loaders a dragon built in memory or a plain element list, and check the order of the
// pictures, their spacing and the width the row reports, which does not always include the gaps.
// The collection tests instead open two copies of the sample database and hand them to the app,
// since that cell looks up what the player owns. Those connections stay open until the UI has been
// taken down.
struct Picture {
    std::string file;
    engine::Vec2 at;
    engine::Size size;  // on screen
};

std::vector<Picture> picturesOf(engine::Node* row) {
    std::vector<Picture> out;
    for (auto* child : row->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            // A node's content size leaves out its own scale, so the scale is multiplied in to get
            // the size seen on screen.
            const engine::Size size = sprite->getContentSize();
            out.push_back(
                {sprite->getFileName(), sprite->getPosition(),
                 engine::Size(size.width * sprite->getScaleX(), size.height * sprite->getScaleY())});
        }
    return out;
}

std::string flag(int e) {
    return "Images/Fight/ElementalFlag/elemental-flag-" + std::to_string(e) + ".png";
}
std::string tab(int e) {
    return "Images/Fight/ElementTab/elemental-tab-" + std::to_string(e) + ".png";
}
std::string star(int r) {
    return "Images/Fight/StarFlag/star-flag-" + std::to_string(r) + ".png";
}

// Builds the row in memory, so no database is needed. The list is comma-separated text in which 0
// stands for no element, and rarity is text too.
DBProduct dragon(int main, const std::string& list, const std::string& rarity) {
    DBProduct p;
    p.productid = 3999;
    p.categoryid = 3;
    p.element = main;
    p.extraElements = list;
    p.rarity = rarity;
    return p;
}

class ElementFlagsTest : public UiTest {};

struct FlagCase {
    int main;
    const char* list;
    const char* rarity;
    // Expected flags in order: the main element, then the list without zeros and without the main
    // element again.
    std::vector<int> elements;
    bool withStar;
    float width;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case, so it has
// to stay in FlagCase's namespace.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << "main " << c.main << " list '" << c.list << "' rarity '" << c.rarity << "'";
}

class HabitatFlagRows : public ElementFlagsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(HabitatFlagRows, MainElementFirstThenTheListAndAStarForRarities1To5) {
    const FlagCase& c = GetParam();
    const DBProduct product = dragon(c.main, c.list, c.rarity);
    engine::Node* row = StorePanel::loadHabitatFlagWithScale(&product, 40);
    auto pictures = picturesOf(row);
    // The star, when there is one, is the row's last picture, after all the flags.
    ASSERT_EQ(pictures.size(), c.elements.size() + (c.withStar ? 1 : 0));
    for (size_t k = 0; k < c.elements.size(); ++k) {
        EXPECT_EQ(pictures[k].file, flag(c.elements[k]));
        // Flags touch each other and are placed by their centres: 20, 60, 100 for a size of 40.
        EXPECT_EQ(pictures[k].at, engine::Vec2(20 + 40 * static_cast<float>(k), 0));
        EXPECT_EQ(pictures[k].size, engine::Size(40, 40));
    }
    if (c.withStar) {
        const Picture& s = pictures.back();
        EXPECT_EQ(s.file, std::string("Images/Fight/StarFlag/star-flag-") + c.rarity + ".png");
        // The star is 0.8 of the flag size, 32 for 40.
        EXPECT_EQ(s.size, engine::Size(32, 32));
        // The star is placed as if it filled a whole 40-point cell, but adds only its 32 points to
        // the width. For elements 3 and 5 its centre is at 100 and the row is 112 wide.
        EXPECT_FLOAT_EQ(s.at.x, 40 * static_cast<float>(c.elements.size()) + 20);
        EXPECT_FLOAT_EQ(s.at.y, 4);
    }
    EXPECT_EQ(row->getContentSize(), engine::Size(c.width, 40));

    // The same row without its star.
    engine::Node* only = StorePanel::loadOnlyHabitatFlagWithScale(&product, 40);
    EXPECT_EQ(picturesOf(only).size(), c.elements.size());
    EXPECT_EQ(only->getContentSize(), engine::Size(40 * static_cast<float>(c.elements.size()), 40));
}

// The second case repeats the main element 3 in its list and shows it once. Rarities 0 and 6 lie
// just outside the range and bring no star, so those rows are whole multiples of 40. The last case
// has one flag and a star: 40 + 32 = 72.
INSTANTIATE_TEST_SUITE_P(Table, HabitatFlagRows,
                         ::testing::Values(FlagCase{3, "3,5", "2", {3, 5}, true, 112},
                                           FlagCase{3, "5,3,7", "0", {3, 5, 7}, false, 120},
                                           FlagCase{3, "0,5", "6", {3, 5}, false, 80},
                                           FlagCase{3, "0,5", "0", {3, 5}, false, 80},
                                           FlagCase{12, "0", "5", {12}, true, 72}));

TEST_F(ElementFlagsTest, TabRowWithGapAndStar) {
    const DBProduct product = dragon(3, "5", "2");
    engine::Node* row = StorePanel::loadElementTabWithScaleAndGap(&product, 40, 6, true);
    auto pictures = picturesOf(row);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].file, tab(3));
    EXPECT_FLOAT_EQ(pictures[0].at.x, 20);
    EXPECT_EQ(pictures[1].file, tab(5));
    // One tab and one gap further on: 20 + 40 + 6 = 66. The star follows after another 46, at 112.
    EXPECT_FLOAT_EQ(pictures[1].at.x, 66);
    EXPECT_EQ(pictures[2].file, star(2));
    EXPECT_EQ(pictures[2].at, engine::Vec2(112, 0));
    // Unlike in the flag row, the star here has the full size and stands level with the tabs.
    EXPECT_EQ(pictures[2].size, engine::Size(40, 40));
    EXPECT_EQ(row->getContentSize(), engine::Size(120, 40));  // gaps not counted

    engine::Node* plain = StorePanel::loadOnlyElementTabWithScale(&product, 40);
    EXPECT_EQ(picturesOf(plain).size(), 2u);
    EXPECT_EQ(plain->getContentSize(), engine::Size(80, 40));
}

TEST_F(ElementFlagsTest, IconRowsCountGapsOnlyAfterTheListsFirstEntry) {
    engine::Node* list = StorePanel::loadElementIconWithScaleAndGap("5,3,7", 40, 6);
    auto pictures = picturesOf(list);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].file, tab(5));
    EXPECT_EQ(pictures[1].file, tab(3));
    EXPECT_EQ(pictures[2].file, tab(7));
    EXPECT_EQ(pictures[2].at, engine::Vec2(112, 20));  // list rows stand on y = 0
    // Three tabs and the two gaps between them: 3 x 40 + 2 x 6 = 132.
    EXPECT_EQ(list->getContentSize(), engine::Size(132, 40));

    const DBProduct product = dragon(3, "5,3,7", "1");
    engine::Node* row = StorePanel::loadElementIconWithScaleAndGap(&product, 40, 6);
    pictures = picturesOf(row);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].file, tab(3));
    EXPECT_EQ(pictures[1].file, tab(5));
    EXPECT_EQ(pictures[2].file, tab(7));
    EXPECT_EQ(pictures[2].at, engine::Vec2(112, 0));
    // The pictures stand as far apart as in the list row, but only one gap is counted. 5 opens the
    // list and adds none, 3 is the main element again and is skipped, and 7 adds 6: 120 + 6 = 126.
    EXPECT_EQ(row->getContentSize(), engine::Size(126, 40));
    // Without a size argument each tab is 30 points, and no gaps are added: 3 x 30 = 90.
    EXPECT_EQ(StorePanel::loadElementTabWithScale(&product)->getContentSize(), engine::Size(90, 30));
}

TEST_F(ElementFlagsTest, ListFlagRowSkipsZerosAndIsEmptyWithoutFlags) {
    engine::Node* row = StorePanel::loadHabitatFlagWithScaleAndGap("0,5", 40, 6);
    auto pictures = picturesOf(row);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].file, flag(5));
    EXPECT_EQ(pictures[0].at, engine::Vec2(20, 20));
    // One flag of 40 plus a gap of 6. The 0 shows nothing but still stands first in the list, so 5
    // counts as a later entry and brings its gap.
    EXPECT_EQ(row->getContentSize(), engine::Size(46, 40));

    engine::Node* none = StorePanel::loadHabitatFlagWithScale(std::string("0"), 40);
    EXPECT_TRUE(picturesOf(none).empty());
    // With no flag at all the height is zero too, not the requested 40.
    EXPECT_EQ(none->getContentSize(), engine::Size::ZERO);
}

TEST_F(ElementFlagsTest, FlagsAtTheirOwnSizeSit70PointsApart) {
    const DBProduct product = dragon(1, "3", "1");
    engine::Node* row = StorePanel::loadHabitatFlag(&product);
    auto pictures = picturesOf(row);
    // Rarity 1 would earn a star in the scaled row; this loader adds the flags only.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[1].at, engine::Vec2(70, 0));
    EXPECT_EQ(pictures[1].size, engine::Size(48, 48));
    // The width is two flags of 48; the 22 points between them are not counted.
    EXPECT_EQ(row->getContentSize(), engine::Size(96, 48));
}

TEST_F(ElementFlagsTest, FighterBoxShowsFourValuesInTwoColumnsAndTwoRows) {
    // The loader passes my_fighterid to the source, so the id check fails if another field is
    // handed over.
    UiHooks::setFighterInfoSource([](int id) {
        EXPECT_EQ(id, 17);
        return UiHooks::FighterInfoValues{420, 35, 80, 95};
    });
    DBMyFighter fighter;
    fighter.my_fighterid = 17;
    engine::Node* box = StorePanel::loadFighterInfo(&fighter);
    EXPECT_EQ(box->getContentSize(), engine::Size(400, 120));  // 200 x 60 at scale 2
    std::vector<engine::Label*> labels;
    for (auto* child : box->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    ASSERT_EQ(labels.size(), 4u);
    // Labels come in reading order, top row first. The source's third value, 80, is shown at the
    // lower right and its fourth, 95, at the lower left.
    const struct {
        const char* text;
        engine::Vec2 at;
    } expected[] = {{"420", {60, 30}}, {"35", {260, 30}}, {"95", {60, -30}}, {"80", {260, -30}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i]->getString(), expected[i].text);
        EXPECT_EQ(labels[i]->getPosition(), expected[i].at);
        EXPECT_EQ(labels[i]->getDimensions(), engine::Size(400, 60));
        EXPECT_EQ(labels[i]->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_FLOAT_EQ(labels[i]->getTTFConfig().fontSize, 20);
        EXPECT_FALSE(labels[i]->isBold());
    }

    // Without the fight calculation the values of a fighter without a row show.
    UiHooks::setFighterInfoSource(nullptr);
    std::vector<std::string> texts;
    for (auto* child : StorePanel::loadFighterInfo(&fighter)->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    // In the same label order as above, so the last two texts are again the source's fourth and
    // third values.
    EXPECT_EQ(texts, (std::vector<std::string>{"90", "0", "100", "50"}));
}

// The dragon book's cell reads the catalogue, the player's products and the player's level.
class CollectionCellTest : public ElementFlagsTest {
  protected:
    // The base set-up runs first because app comes from it. Both files are copies of the sample
    // database, so they have the same tables, and the player's rows can be inserted without
    // touching the shipped file.
    void SetUp() override {
        ElementFlagsTest::SetUp();
        folder = harness::makeTempDir("velk-ui");
        const std::string source = harness::Harness::defaultAssets() + "/database.sqlite";
        std::filesystem::copy_file(source, folder + "reference.sqlite");
        std::filesystem::copy_file(source, folder + "user.sqlite");
        ASSERT_EQ(sqlite3_open((folder + "reference.sqlite").c_str(), &reference), SQLITE_OK);
        ASSERT_EQ(sqlite3_open((folder + "user.sqlite").c_str(), &user), SQLITE_OK);
        // The app gets the bare connections while the fixture goes on owning them and closes them
        // in TearDown.
        app->ReferenceDatabase = reference;
        app->UserDatabase = user;
        // Level 5, owning one Pebble Dragon.
        exec("INSERT INTO users (uid, experience, levelid) VALUES (1, 0, 5)");
        exec("INSERT INTO my_product (productid) VALUES (3001)");
    }
    void TearDown() override {
        // The UI goes first, while the connections it may read are still open. Then they are
        // closed, and only then is the folder with their files deleted.
        ElementFlagsTest::TearDown();
        sqlite3_close(reference);
        sqlite3_close(user);
        harness::removeTree(folder);
    }
    void exec(const char* sql) {
        // An assertion in a helper leaves only the helper: the test is marked as failed, but SetUp
        // carries on with its next line.
        ASSERT_EQ(sqlite3_exec(user, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The dragon icons come with the catalogue's pictures, which the sample package ships.
    void forgetIcon(const std::string& icon) {
        for (const std::string& missing : engine::MissingAssets::list())
            EXPECT_NE(missing, icon);
        // Empties the whole list, not just this icon's entry, so it must come after the loop.
        engine::MissingAssets::clear();
    }

    std::string folder;
    // Null until opened, so TearDown may run after a SetUp that stopped early: sqlite3_close does
    // nothing with a null pointer.
    sqlite3* reference = nullptr;
    sqlite3* user = nullptr;
};

TEST_F(CollectionCellTest, OwnedUnlockedDragonShowsInColour) {
    // The returned pointer owns the product, so it is kept in a local while the loader works with
    // the raw one.
    auto product = DBProduct::getProductInfo(3001);  // Pebble Dragon, unlocked at 1
    engine::Node* node = StorePanel::loadProductForCollection(product.get());
    forgetIcon("Images/Animal/Icon/i3001b.png");
    auto* cell = dynamic_cast<ScrollableButton*>(node->getChildByName("btnProductCell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getSprite()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(node->getContentSize(), engine::Size(172, 260));
    engine::Label* name = nullptr;
    engine::Node* flags = nullptr;
    std::vector<std::string> files;
    // One pass sorts the cell's direct children: the label is the name, sprites are listed by file
    // in child order, and the flag row is recognised by its z-order of 1.
    for (auto* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) name = label;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) files.push_back(sprite->getFileName());
        if (child->getLocalZOrder() == 1) flags = child;
    }
    ASSERT_NE(name, nullptr);
    // The cell drops the word "Dragon" from the product's name.
    EXPECT_EQ(name->getString(), "Pebble");
    EXPECT_EQ(name->getColor(), engine::Color3B(70, 34, 0));
    EXPECT_EQ(name->getPosition(), engine::Vec2(0, -105));
    ASSERT_NE(flags, nullptr);
    // One 40-point flag and its 32-point star: 72 wide, centred over the cell.
    EXPECT_EQ(flags->getContentSize(), engine::Size(72, 40));
    // Flags start at the row's left end, so centring a row 72 wide means starting at -36.
    EXPECT_EQ(flags->getPosition(), engine::Vec2(-36, 105));
    EXPECT_EQ(flags->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(files, std::vector<std::string>{"Images/Animal/Icon/i3001b.png"});  // no lock
}

TEST_F(CollectionCellTest, UnownedLockedDragonIsGreyUnderALock) {
    // The player is at level 5 and has no row for 3010, so the dragon is both out of reach and not
    // owned.
    auto product = DBProduct::getProductInfo(3010);  // Glimmer Dragon, unlocked at 18
    engine::Node* node = StorePanel::loadProductForCollection(product.get());
    forgetIcon("Images/Animal/Icon/i3010b.png");
    auto* cell = dynamic_cast<ScrollableButton*>(node->getChildByName("btnProductCell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getSprite()->getColor(), engine::Color3B::GRAY);
    bool locked = false;
    for (auto* child : node->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getFileName() == "Images/Animal/Icon/i3010b.png") {
            EXPECT_EQ(sprite->getColor(), engine::Color3B::GRAY);
        }
        if (sprite && sprite->getFileName() == "Images/Store/DragonBook/bg-lock.png") locked = true;
        if (child->getLocalZOrder() == 1) {
            EXPECT_EQ(child->getColor(), engine::Color3B::GRAY);
            // The displayed colour includes what a node takes over from its parent, so this shows
            // that the row's grey reaches its flags.
            EXPECT_EQ(child->getChildren().front()->getDisplayedColor(), engine::Color3B::GRAY);
        }
    }
    EXPECT_TRUE(locked);
}

}  // namespace
