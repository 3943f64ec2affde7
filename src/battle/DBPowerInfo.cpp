/*
 * Looks up attack rows and links them to dragon elements through a fixed table. Reads by key come
 * from the reference database while insert, update and delete go to the user database, so a row
 * written here is not what a later read by key returns. For a product, the path runs from its row
 * to its element numbers, from each number to a power id, and from each id to one row read.
 */
#include "battle/DBPowerInfo.h"

#include "battle/EntryText.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"

namespace {

struct ElementPower {
    int element;
    int power;
};

// The ids do not follow the element numbers (element 1 has 8003, element 2 has 8001), so a power
// cannot be computed from its element. Each element and each power stands here once, which lets
// the same table be searched both ways.
constexpr ElementPower kElementPowers[] = {
    {1, 8003}, {2, 8001}, {3, 8005}, {4, 8004},  {5, 8006},  {6, 8002},
    {7, 8007}, {8, 8009}, {9, 8010}, {10, 8008}, {11, 8011}, {12, 8012},
};
// The two fallbacks are not a pair: unknown element 13 gives 8001, and 8001 leads back to element
// 2, not to 1.
constexpr int kFallbackPower = 8001;
constexpr int kFallbackElement = 1;

}  // namespace

DBPowerInfo::DBPowerInfo(int powerId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM power_info WHERE powerid=?", powerId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBPowerInfo> DBPowerInfo::create() {
    return std::make_unique<DBPowerInfo>();
}

std::unique_ptr<DBPowerInfo> DBPowerInfo::create(int powerId) {
    return std::make_unique<DBPowerInfo>(powerId);
}

int DBPowerInfo::getPowerIdFoElementId(int elementId) {
    for (const auto& pair : kElementPowers)
        if (pair.element == elementId) return pair.power;
    return kFallbackPower;
}

int DBPowerInfo::getElementIdFoPowerId(int powerId) {
    for (const auto& pair : kElementPowers)
        if (pair.power == powerId) return pair.element;
    return kFallbackElement;
}

std::vector<std::unique_ptr<DBPowerInfo>> DBPowerInfo::powerListForProduct(int productId) {
    std::vector<std::unique_ptr<DBPowerInfo>> powers;
    auto product = DBProduct::getProductInfo(productId);
    // Added before the check below, so the result holds at least one power. Element 3 with further
    // elements "5,1" gives 8005, 8006, 8003; repeated elements give repeated powers.
    powers.push_back(create(getPowerIdFoElementId(product->element)));
    // A product without a catalogue row has no further elements.
    if (product->productid == 0 || product->extraElements == "0") return powers;
    // A part that is no number (an empty list gives one empty part) reads 0, which has the
    // fallback power.
    for (const auto& part : GameApplication::componentSeparatedByString(product->extraElements, ","))
        powers.push_back(create(getPowerIdFoElementId(battle::partNumber(part, "list of elements"))));
    return powers;
}

// The columns are named in the order eachColumn visits them, without the key; a column added to
// one must be added to the other at the same place.
void DBPowerInfo::insertIntoDatabase() {
    powerid = db::insertRow(*this, db::userDatabase(),
                            "INSERT INTO power_info (power_name,powe_type,unlock_level,price,attack,stamina,"
                            "fighter_move,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                            db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// The row is chosen by the argument, not by the object's own powerid.
void DBPowerInfo::updateDatabase(int powerId) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE power_info SET power_name=?, powe_type=?, unlock_level=?, price=?, attack=?, "
                  "stamina=?, fighter_move=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, "
                  "ext8=?,ext9=? WHERE powerid=?",
                  1, powerId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBPowerInfo::deleteDatabase(int powerId) {
    db::runWrite(db::userDatabase(), "DELETE FROM power_info WHERE powerid=?", {powerId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}
