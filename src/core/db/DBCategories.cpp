#include "core/db/DBCategories.h"

#include <unordered_map>

#include "core/db/RowAccess.h"

DBCategories::DBCategories(int categoryId) {
    db::readById(*this, db::referenceDatabase(), "select * from categories where categoryid==?", categoryId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBCategories> DBCategories::create() {
    return std::make_unique<DBCategories>();
}

std::unique_ptr<DBCategories> DBCategories::create(int categoryId) {
    return std::make_unique<DBCategories>(categoryId);
}

std::vector<std::unique_ptr<DBCategories>> DBCategories::allSubCategoryListForCategoryId(int categoryId) {
    return db::loadRows<DBCategories>(db::loadIds(db::referenceDatabase(),
                                                  "select categoryid from categories where parent==?",
                                                  {categoryId}, db::Failure::PrepareQuoted));
}

namespace {

// The main category of each category asked about, remembered: the list rebuilds ask it for every
// owned row, and the shipped table does not change while the game runs (a restart empties it).
std::unordered_map<int, int>& mainCategories() {
    static std::unordered_map<int, int> known;
    static bool armed = false;
    db::clearAtRestart(armed, "DBCategories main categories", [] { known.clear(); });
    return known;
}

int readMainCategory(int categoryId) {
    DBCategories row(categoryId);
    // The tree has two levels; the bound only keeps a broken table with a cycle from hanging.
    for (int depth = 0; row.parent != 0 && depth < 64; ++depth)
        row = DBCategories(row.parent);
    return row.parent == 0 ? row.categoryid : 0;
}

}  // namespace

int DBCategories::getMainCategory(int categoryId) {
    auto& known = mainCategories();
    auto it = known.find(categoryId);
    if (it != known.end()) return it->second;
    const int main = readMainCategory(categoryId);
    // Before the databases are open nothing is known yet.
    if (db::referenceDatabase()) known.emplace(categoryId, main);
    return main;
}
