// A new player's row and small island: one open island, two habitats with the first dragon and its
// fighter, a farm plot, a nursery, a breeding lab, a builder and a field of obstacles.
#include "core/DefaultData.h"

#include <cstdint>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "core/GameApplication.h"
#include "core/SpareTexts.h"
#include "core/db/DBIslandInfo.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBMyIsland.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "core/db/Step.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "island/Objects.h"

namespace {

constexpr int kFirstHabitat = 5001;
constexpr int kSecondHabitat = 5002;
constexpr int kFirstDragon = 3001;
constexpr int kFirstDragonLevel = 4;
constexpr int kBuilderHut = 4301;
constexpr int kFarmPlot = 1002;
constexpr int kNursery = 111;
constexpr int kBreedingLab = 121;
constexpr int kBuilder = 1201;
constexpr int kBuilderWorkType = 3;
constexpr int kOpenIsland = 1;
// The first habitat's income is already due when the player first looks at it.
constexpr int64_t kFirstIncomeAge = 6000;
constexpr int kUsablePowersAtStart = 2;

constexpr char kInsertObstacle[] =
    "INSERT INTO my_product (productid,seedid,my_level,createat,collect_time_stamp,tileposx,tileposy,"
    "prd_view,is_rotate,time_stamp,my_product_id,level_time_stamp,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,"
    "ext9) VALUES(?,0,0,0,0,?,?,0,0,0,'0',0,'0','0','0','0','0','0','0','0','0')";

struct DefaultTiles {
    DefaultTile firstHabitat;
    DefaultTile secondHabitat;
    DefaultTile builderHut;  // productId 0: this layout has none
    DefaultTile farmPlot;
    DefaultTile nursery;
    DefaultTile breedingLab;
};

constexpr DefaultTiles kMonsterLayout = {{kFirstHabitat, 175, 192}, {kSecondHabitat, 172, 174},
                                         {kBuilderHut, 165, 157},   {kFarmPlot, 199, 206},
                                         {kNursery, 198, 165},      {kBreedingLab, 191, 185}};
constexpr DefaultTiles kVariant4Layout = {{kFirstHabitat, 218, 239}, {kSecondHabitat, 230, 245},
                                          {kBuilderHut, 208, 225},   {kFarmPlot, 249, 244},
                                          {kNursery, 215, 218},      {kBreedingLab, 230, 232}};
constexpr DefaultTiles kMainLayout = {
    {kFirstHabitat, 126, 144}, {kSecondHabitat, 138, 136}, {0, 0, 0},
    {kFarmPlot, 128, 119},     {kNursery, 120, 130},       {kBreedingLab, 148, 129}};

const DefaultTiles& tilesFor(int appVariant) {
    switch (appVariant) {
        case 2:
        case 3:
            return kMonsterLayout;
        case 4:
            return kVariant4Layout;
        default:
            return kMainLayout;
    }
}

std::unique_ptr<DBMyProduct> insertAt(GameApplication& app, const DefaultTile& tile, int level) {
    return app.insertDefaultProduct(tile.productId, level, tile.tileX, tile.tileY);
}

bool holdsAnIsland(sqlite3* database) {
    for (const char* sql : {"SELECT 1 FROM my_product LIMIT 1", "SELECT 1 FROM my_island LIMIT 1"}) {
        db::Statement any(database, sql);
        if (any.prepared() && any.stepRow()) return true;
    }
    return false;
}

}  // namespace

std::string firstFighterPowers(const std::vector<std::unique_ptr<DBPowerInfo>>& powers) {
    std::string text;
    for (size_t i = 0; i < powers.size(); ++i) {
        if (i > 0) text += ";";
        text += std::to_string(powers[i]->powerid) + (i < kUsablePowersAtStart ? "-1" : "-0");
    }
    return text;
}

void GameApplication::addNewUser() {
    // A player row that cannot be stored would otherwise bring a new island with every later
    // look-up of the player row.
    if (newUserAttempted_) {
        engine::log("new player: already tried in this run, not again");
        return;
    }
    newUserAttempted_ = true;
    engine::log("load: new player");
    const int64_t now = getTime();

    // All of it or none of it: a first start killed half way leaves no half island behind, and
    // the next start makes the whole one.
    enum class Written { Nothing, PlayerRow, Island };
    Written written = Written::Nothing;
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        auto user = DBUserInfo::create();
        setTextsToZero(*user);
        user->experience = 0;
        user->levelid = 1;
        user->visitat = now;
        user->visitat_neighbour = now;
        user->landid = 1;
        user->max_population = 5;
        user->insertIntoDatabase();
        if (user->uid == 0) {
            engine::log("new player: the player row could not be stored; nothing else is written");
            return;
        }
        // A database that lost only its player row (a damaged file, an old fault) still holds the
        // player's island: a second default island would be written over it.
        if (holdsAnIsland(UserDatabase)) {
            written = Written::PlayerRow;
            return;
        }
        addDefaultMap();
        addDefaultObject();
        written = Written::Island;
    });
    if (written == Written::PlayerRow)
        engine::log("new player: the database already holds an island; only the player row is written");
    else if (written == Written::Island)
        engine::log("load: new player's island written");
}

void GameApplication::addDefaultMap() {
    for (const auto& info : DBIslandInfo::loadAllIslandInfo()) {
        DBMyIsland island;
        setTextsToZero(island);
        island.islandid = info->islandid;
        island.level = info->islandid == kOpenIsland ? 1 : 0;
        island.isunlock = island.level;
        island.time_stamp = 0;
        island.insertIntoDatabase();
    }
}

void GameApplication::addDefaultObject() {
    // The volumes go to the settings file with the version the load stores next, in one write.
    newPlayerVolumesPending_ = true;

    const int64_t now = getTime();
    const DefaultTiles& tiles = tilesFor(appVariant);

    auto habitat = insertAt(*this, tiles.firstHabitat, 1);
    habitat->collect_time_stamp = now - kFirstIncomeAge;
    habitat->updateDatabase(habitat->my_productid);

    auto secondHabitat = insertAt(*this, tiles.secondHabitat, 1);
    secondHabitat->collect_time_stamp = now;
    secondHabitat->updateDatabase(secondHabitat->my_productid);

    // The dragon names its habitat by the habitat's row, not by its product.
    auto dragon = insertDefaultProduct(kFirstDragon, kFirstDragonLevel, 0, 0);
    dragon->my_product_id = std::to_string(habitat->my_productid);
    dragon->updateDatabase(dragon->my_productid);

    auto attributes = DBFighterAttributes::getFighterAttributes(kFirstDragon);
    auto fighter = DBMyFighter::create();
    setTextsToZero(*fighter);
    fighter->my_productid = dragon->my_productid;
    fighter->productid = kFirstDragon;
    fighter->fighter_name = attributes->fighter_name.empty() ? DBProduct::getProductInfo(kFirstDragon)->name
                                                             : attributes->fighter_name;
    fighter->fighter_level = attributes->start_level + kFirstDragonLevel;
    fighter->powers = firstFighterPowers(DBPowerInfo::powerListForProduct(kFirstDragon));
    fighter->ownership = 1;
    fighter->battleid = 0;
    fighter->insertIntoDatabase();

    if (tiles.builderHut.productId != 0) insertAt(*this, tiles.builderHut, 0);

    DBMyHuman builder;
    setTextsToZero(builder);
    builder.humanid = kBuilder;
    builder.seedid = 0;
    builder.my_level = Objects::getLevelFactor(0);
    builder.work_type = kBuilderWorkType;
    builder.insertIntoDatabase();

    insertAt(*this, tiles.farmPlot, 1);
    insertAt(*this, tiles.nursery, 1);
    insertAt(*this, tiles.breedingLab, 1);
    addDefaultOuterDecor();
}

void GameApplication::addDefaultOuterDecor() {
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        // A hundred rows that differ only in their product and tile: one compiled insert, and only
        // those three bound again for each. The other columns hold what a new row with zero texts
        // stores; obstacles keep level 0 as it is, not as a level factor.
        db::Statement insert(UserDatabase, kInsertObstacle);
        if (!insert.prepared()) {
            db::printFailure(db::Failure::PreparePlain, UserDatabase);
            return;
        }
        for (const DefaultTile& obstacle : defaultObstaclesForVariant(appVariant)) {
            insert.reset();
            insert.bind(1, obstacle.productId);
            insert.bind(2, obstacle.tileX);
            insert.bind(3, obstacle.tileY);
            if (!db::Transaction::beforeWrite(UserDatabase)) return;
            if (!insert.stepDone()) db::printFailure(db::Failure::InsertPlain, UserDatabase);
        }
    });
}

std::unique_ptr<DBMyProduct> GameApplication::insertDefaultProduct(int productId, int level, int tileX,
                                                                   int tileY) {
    auto row = DBMyProduct::create();
    setTextsToZero(*row);
    row->productid = productId;
    row->my_level = Objects::getLevelFactor(level);
    row->tileposx = tileX;
    row->tileposy = tileY;
    // Inside the new player's step, or a step of its own for a building added later.
    db::runStep([&] { row->insertIntoDatabase(); });
    return row;
}
