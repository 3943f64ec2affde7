// The player levels of the shipped table levels: for each level the experience at which it is
// reached and a few per-level limits. The rows are read once into a shared cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBLevel {
  public:
    DBLevel() = default;
    explicit DBLevel(int levelId);

    // A new empty row.
    static std::unique_ptr<DBLevel> create();
    // The same as sharedLevelWithId.
    static std::shared_ptr<DBLevel> create(int levelId);
    // The cached row of the level; the last row for 0, a negative level or one beyond the table.
    // Null only while the table has no row at all.
    static std::shared_ptr<DBLevel> sharedLevelWithId(int levelId);
    static std::vector<std::unique_ptr<DBLevel>> loadAllLevelInfo();
    // The highest level whose threshold the experience reaches (the first level below the
    // second threshold); 0 without levels.
    static int levelIdForExperience(int experience);

    int levelid = 0;
    int experience = 0;  // the experience at which the level is reached
    int number2 = 0;
    int number3 = 0;
    int habitatLimit = 0;  // habitats the player may own at this level
    int farmLimit = 0;
    std::string text6;
    std::string text7;
    std::string text8;
    std::string text9;
    std::string text10;
    std::string text11;
    std::string text12;
    std::string text13;
    std::string text14;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.levelid), f(r.experience), f(r.number2), f(r.number3), f(r.habitatLimit), f(r.farmLimit);
        f(r.text6), f(r.text7), f(r.text8), f(r.text9), f(r.text10), f(r.text11), f(r.text12), f(r.text13);
        f(r.text14);
    }
};

// A second view of the same table, with its own cache; nothing outside it calls it.
class DBLevels {
  public:
    DBLevels() = default;
    DBLevels(const DBLevels&) = default;
    DBLevels& operator=(const DBLevels&) = default;
    virtual ~DBLevels() = default;

    virtual bool init();
    virtual bool init(int levelId);

    static std::unique_ptr<DBLevels> create();
    static std::unique_ptr<DBLevels> create(int levelId);
    static const std::vector<std::shared_ptr<DBLevels>>& getAllLevels();
    // A copy of the cached row of the level; an empty row when there is none.
    static std::unique_ptr<DBLevels> getLevels(int levelId);
    DBLevels* show() { return this; }

    int levelid = 0;
    int experience = 0;
    int number2 = 0;
    std::string text3;
    std::string text4;
    std::string text5;
    std::string text6;
    std::string text7;
    std::string text8;
    std::string text9;
    std::string text10;
    std::string text11;
    std::string text12;
    std::string text13;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.levelid), f(r.experience), f(r.number2), f(r.text3), f(r.text4), f(r.text5), f(r.text6),
            f(r.text7);
        f(r.text8), f(r.text9), f(r.text10), f(r.text11), f(r.text12), f(r.text13);
    }
};
