// A row of the shipped table categories: a two-level tree of main categories (parent 0) and
// their sub-categories. Read from the shipped copy refreshed at every start, so a player whose
// own database is older still sees the categories of the current version.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class DBCategories {
  public:
    DBCategories() = default;
    explicit DBCategories(int categoryId);

    static std::unique_ptr<DBCategories> create();
    static std::unique_ptr<DBCategories> create(int categoryId);
    // The direct sub-categories, in the order the table returns them.
    static std::vector<std::unique_ptr<DBCategories>> allSubCategoryListForCategoryId(int categoryId);
    // The main category above a category (itself for a main category, 0 for an unknown id).
    static int getMainCategory(int categoryId);
    // While one is alive, getMainCategory on this thread answers each id from its first read:
    // for building a whole island at once from a catalogue that does not change meanwhile.
    class MainCategoryMemo {
      public:
        MainCategoryMemo();
        ~MainCategoryMemo();
        MainCategoryMemo(const MainCategoryMemo&) = delete;
        MainCategoryMemo& operator=(const MainCategoryMemo&) = delete;

      private:
        std::map<int, int> known_;
        bool owner_ = false;
    };

    int categoryid = 0;
    std::string name;
    int parent = 0;
    int number3 = 0;
    int number4 = 0;
    std::string text5;
    std::string text6;
    std::string text7;
    std::string text8;
    std::string text9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.categoryid), f(r.name), f(r.parent), f(r.number3), f(r.number4);
        f(r.text5), f(r.text6), f(r.text7), f(r.text8), f(r.text9);
    }
};
