/*
 * Reads category rows by id and climbs their parent links to find a main category. Lists load in
 * two steps, first the matching ids, then the rows. The climb reads one row per level, unless a
 * MainCategoryMemo alive on the same thread already holds the answer.
 */
#include "core/db/DBCategories.h"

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
// Points into the outermost live memo of this thread, so a memo must end on the thread that made
// it.
thread_local std::map<int, int>* gMainCategories = nullptr;
}

DBCategories::MainCategoryMemo::MainCategoryMemo() {
    if (gMainCategories) return;  // an outer one already remembers
    gMainCategories = &known_;
    owner_ = true;
}

DBCategories::MainCategoryMemo::~MainCategoryMemo() {
    // An inner memo leaves the pointer alone, so the outer one keeps answering.
    if (owner_) gMainCategories = nullptr;
}

int DBCategories::getMainCategory(int categoryId) {
    if (gMainCategories) {
        auto it = gMainCategories->find(categoryId);
        if (it != gMainCategories->end()) return it->second;
    }
    DBCategories row(categoryId);
    // The tree has two levels; the bound only keeps a broken table with a cycle from hanging.
    for (int depth = 0; row.parent != 0 && depth < 64; ++depth)
        row = DBCategories(row.parent);
    // An unknown id leaves parent and categoryid at 0, giving 0; so does a climb stopped after 64
    // steps.
    const int main = row.parent == 0 ? row.categoryid : 0;
    if (gMainCategories) gMainCategories->emplace(categoryId, main);
    return main;
}
