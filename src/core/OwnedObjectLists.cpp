// The in-memory lists of what the player owns, which the island, its panels and most features walk
// instead of querying the player's tables.
#include <memory>
#include <unordered_map>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "challenges/DBChallengeResources.h"
#include "core/GameApplication.h"
#include "core/SpareTexts.h"
#include "core/db/DBCategories.h"
#include "core/db/DBHumanInfo.h"
#include "core/db/DBIslandInfo.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBMyIsland.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"

namespace {

// Main categories as the lists file them.
enum MainCategory {
    kFarm = 1,
    kProduction = 2,
    kDragon = 3,
    kHabitat = 5,
    kDecor = 8,
    kObstacle = 9,
    kNursery = 11,
    kBreedLab = 12,
    kSpecial = 13,
};
constexpr int kBuilderWorkType = 3;

template <class Row>
RowList<Row> rowsOf(const std::vector<int>& ids) {
    RowList<Row> rows;
    rows.reserve(ids.size());
    for (int id : ids)
        rows.push_back(Row::create(id));
    return rows;
}

void fileInto(RowList<DBMyProduct>& owned, RowList<DBProduct>& infos, std::shared_ptr<DBMyProduct> row,
              std::shared_ptr<DBProduct> info) {
    owned.push_back(std::move(row));
    infos.push_back(std::move(info));
}

// The main category of each catalogue category met while the owned lists are rebuilt: the shipped
// category rows do not change meanwhile, and each owned row would otherwise read one or two of
// them. Only categories that were found are kept, so a read that fails still prints at every row.
class MainCategories {
  public:
    int of(int categoryId) {
        auto it = known_.find(categoryId);
        if (it != known_.end()) return it->second;
        const int main = DBCategories::getMainCategory(categoryId);
        if (main != 0) known_.emplace(categoryId, main);
        return main;
    }

  private:
    std::unordered_map<int, int> known_;
};

// The player's fighter rows by the owned dragon they belong to, read with one statement when the
// lists are rebuilt: each dragon's own read would run one statement per dragon. A dragon keeps the
// first row that names it, as a read by its key finds it.
class OwnedFighters {
  public:
    explicit OwnedFighters(sqlite3* database) : database_(database) {}
    std::unique_ptr<DBMyFighter> take(int myProductId) {
        // Read at the first dragon: a rebuild without dragons reads no fighter.
        if (!read_) read(database_);
        auto it = byDragon_.find(myProductId);
        if (it == byDragon_.end() || !it->second) {
            auto none = DBMyFighter::create();
            db::setMissingRow(*none);
            return none;
        }
        return std::move(it->second);
    }

  private:
    void read(sqlite3* database) {
        read_ = true;
        for (auto& row : db::readAll<DBMyFighter>(
                 database, "SELECT * FROM my_fighter WHERE my_productid != 0 ORDER BY my_fighterid", {},
                 db::Failure::PrepareQuoted))
            byDragon_.try_emplace(row->my_productid, std::move(row));
    }

    sqlite3* database_;
    bool read_ = false;
    std::unordered_map<int, std::unique_ptr<DBMyFighter>> byDragon_;
};

// Set while reloadObjects runs on this thread.
thread_local MainCategories* rebuildCategories = nullptr;
thread_local OwnedFighters* rebuildFighters = nullptr;

class RebuildScope {
  public:
    explicit RebuildScope(sqlite3* database) : fighters_(database) {
        rebuildCategories = &categories_;
        rebuildFighters = &fighters_;
    }
    ~RebuildScope() {
        rebuildCategories = nullptr;
        rebuildFighters = nullptr;
    }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

  private:
    MainCategories categories_;
    OwnedFighters fighters_;
};

int mainCategoryOf(int categoryId) {
    return rebuildCategories ? rebuildCategories->of(categoryId) : DBCategories::getMainCategory(categoryId);
}

std::unique_ptr<DBMyFighter> fighterOf(int myProductId) {
    return rebuildFighters ? rebuildFighters->take(myProductId)
                           : DBMyFighter::createWithActiveProductId(myProductId);
}

}  // namespace

void GameApplication::reloadAllResources() {
    DBResources::reloadInto(resourceList);
}

void GameApplication::reloadAllChallengeResources() {
    challengeResourceList = rowsOf<DBChallengeResources>(
        db::loadIds(UserDatabase, "select challenge_resources_id from challenge_resources"));
}

void GameApplication::reloadObjects() {
    removeProductFromArray();
    // Run after every buy, place and sell, with a few statements per owned row: one snapshot of
    // each database for all of them.
    db::ReadTransaction reference(ReferenceDatabase);
    db::ReadTransaction player(UserDatabase);
    // The rows themselves in one pass, in the order the key list "SELECT my_productid FROM
    // my_product" gives (both walk the table by its key), where a read by key per row would cost
    // twice as much. Like the key list, a statement that cannot be prepared leaves the lists empty
    // and prints the database's text on a line of its own.
    db::Statement rows(UserDatabase, "SELECT * FROM my_product");
    if (!rows.prepared()) db::printFailure(db::Failure::MessageLine, UserDatabase);
    RebuildScope rebuild(UserDatabase);
    while (rows.stepRow()) {
        auto row = std::make_shared<DBMyProduct>();
        db::readRow(*row, rows);
        addProductInArray(std::move(row));
    }
}

void GameApplication::addProductInArray(std::shared_ptr<DBMyProduct> row) {
    if (!row) return;
    std::shared_ptr<DBProduct> info = DBProduct::getSharedProductInfo(row->productid);
    if (info->productid == 0) {
        engine::log("lists: owned product %d is product %d, which the catalogue does not have; left out",
                    row->my_productid, row->productid);
        return;
    }
    if (db::leadingInt(row->ext1) == 1) {
        inventoryProducts.push_back(std::move(row));
        inventoryProductInfos.push_back(std::move(info));
        return;
    }
    switch (mainCategoryOf(info->categoryid)) {
        case kFarm:
            return fileInto(farmProducts, farmProductInfos, std::move(row), std::move(info));
        case kProduction:
            return fileInto(productionProducts, productionProductInfos, std::move(row), std::move(info));
        case kHabitat:
            return fileInto(habitatProducts, habitatProductInfos, std::move(row), std::move(info));
        case kDecor:
            return fileInto(decorProducts, decorProductInfos, std::move(row), std::move(info));
        case kObstacle:
            return fileInto(obstacleProducts, obstacleProductInfos, std::move(row), std::move(info));
        case kNursery:
            return fileInto(nurseryProducts, nurseryProductInfos, std::move(row), std::move(info));
        case kBreedLab:
            return fileInto(breedLabProducts, breedLabProductInfos, std::move(row), std::move(info));
        case kSpecial:
            return fileInto(specialProducts, specialProductInfos, std::move(row), std::move(info));
        case kDragon:
            break;
        default:
            return fileInto(otherProducts, otherProductInfos, std::move(row), std::move(info));
    }
    // Below level 1 a dragon is an egg, and an egg does not fight.
    if (Objects::getProductLevel(row.get()) < 1) {
        eggProducts.push_back(std::move(row));
        eggProductInfos.push_back(std::move(info));
        return;
    }
    dragonFighters.push_back(fighterOf(row->my_productid));
    dragonFighterAttributes.push_back(DBFighterAttributes::getFighterAttributes(row->productid));
    dragonProducts.push_back(std::move(row));
    dragonProductInfos.push_back(std::move(info));
}

void GameApplication::removeProductFromArray() {
    for (RowList<DBMyProduct>* owned :
         {&farmProducts, &productionProducts, &dragonProducts, &eggProducts, &habitatProducts, &decorProducts,
          &obstacleProducts, &nurseryProducts, &breedLabProducts, &specialProducts, &otherProducts,
          &inventoryProducts})
        owned->clear();
    for (RowList<DBProduct>* infos :
         {&farmProductInfos, &productionProductInfos, &dragonProductInfos, &eggProductInfos,
          &habitatProductInfos, &decorProductInfos, &obstacleProductInfos, &nurseryProductInfos,
          &breedLabProductInfos, &specialProductInfos, &otherProductInfos, &inventoryProductInfos})
        infos->clear();
    dragonFighters.clear();
    dragonFighterAttributes.clear();
}

void GameApplication::reloadActiveBreed() {
    activeBreeds = rowsOf<DBMyBreed>(
        db::loadIds(UserDatabase, "select my_breedid from my_breed", {}, db::Failure::MessageLine));
}

void GameApplication::reloadHumans() {
    removeHumanFromArray();
    db::ReadTransaction reference(ReferenceDatabase);
    db::ReadTransaction player(UserDatabase);
    for (int id : db::loadIds(UserDatabase, "SELECT my_humanid FROM my_human", {}, db::Failure::MessageLine))
        addHumanInArray(DBMyHuman::create(id));
}

void GameApplication::addHumanInArray(std::shared_ptr<DBMyHuman> row) {
    if (!row) return;
    std::shared_ptr<DBHumanInfo> info = DBHumanInfo::create(row->humanid);
    const bool builder = row->work_type == kBuilderWorkType;
    (builder ? builderHumans : otherHumans).push_back(std::move(row));
    (builder ? builderHumanInfos : otherHumanInfos).push_back(std::move(info));
}

void GameApplication::removeHumanFromArray() {
    builderHumans.clear();
    builderHumanInfos.clear();
    otherHumans.clear();
    otherHumanInfos.clear();
}

void GameApplication::reloadIsLandUnlock() {
    lockedIslands.clear();
    lockedIslandInfos.clear();
    islands.clear();
    islandInfos.clear();
    db::ReadTransaction reference(ReferenceDatabase);
    db::ReadTransaction player(UserDatabase);
    for (int id :
         db::loadIds(UserDatabase, "SELECT my_islandid FROM my_island", {}, db::Failure::MessageLine)) {
        std::shared_ptr<DBMyIsland> island = DBMyIsland::create(id);
        std::shared_ptr<DBIslandInfo> info = DBIslandInfo::create(island->islandid);
        if (island->isunlock == 0) {
            lockedIslands.push_back(island);
            lockedIslandInfos.push_back(info);
        }
        islands.push_back(std::move(island));
        islandInfos.push_back(std::move(info));
    }
}

void GameApplication::reloadOrbs() {
    orbCatalogue.clear();
    for (auto& orb : DBOrbs::loadOrbsFromDb())
        orbCatalogue.push_back(std::move(orb));
    ownedOrbs.clear();
    // An orb kind new in this version gets its row now; the rows of several new kinds go in together.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (const auto& orb : orbCatalogue) {
            std::shared_ptr<DBMyOrb> row = DBMyOrb::createWithOrbid(orb->orbid);
            if (row->my_orbid == 0) {
                *row = DBMyOrb();
                setTextsToZero(*row);
                row->orbid = orb->orbid;
                row->insertIntoDatabase();
            }
            ownedOrbs.push_back(std::move(row));
        }
    });
}

void GameApplication::emptyLists() {
    removeProductFromArray();
    removeHumanFromArray();
    for (std::vector<Objects*>* objects :
         {&farmObjects, &productionObjects, &dragonObjects, &habitatObjects, &decorObjects, &obstacleObjects,
          &nurseryObjects, &breedLabObjects, &specialObjects, &otherObjects})
        objects->clear();
    resourceList.clear();
    challengeResourceList.clear();
    activeBreeds.clear();
    lockedIslands.clear();
    lockedIslandInfos.clear();
    islands.clear();
    islandInfos.clear();
    islandLockObjects.clear();
    orbCatalogue.clear();
    ownedOrbs.clear();
    habitatOptions.clear();
    nurseryOptions.clear();
    pendingPlacementList.clear();
    challengeObjects.clear();
    dailyTaskList.clear();
    selectedObjectIds.clear();
    movingDragon.clear();
}
