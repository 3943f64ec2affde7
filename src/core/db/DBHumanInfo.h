// A row of the shipped table human_info: one kind of worker (1201 is the builder).
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBHumanInfo {
  public:
    DBHumanInfo() = default;
    explicit DBHumanInfo(int humanId);

    static std::unique_ptr<DBHumanInfo> create();
    static std::unique_ptr<DBHumanInfo> create(int humanId);
    static std::vector<std::unique_ptr<DBHumanInfo>> loadHumansFromDb();
    // The kinds of category 1002 for work type 3 (builders), of category 1001 for any other.
    static std::vector<std::unique_ptr<DBHumanInfo>> loadHumansFromDbForWorkType(int workType);

    int humanid = 0;
    std::string name;
    std::string description;
    int categoryid = 0;
    int number4 = 0;
    int number5 = 0;
    std::string unusedText;  // no column fills it; it stays empty
    int number6 = 0;
    std::string text7;
    std::string text8;
    std::string text9;
    int number10 = 0;
    std::string text11;
    std::string text12;
    std::string text13;
    int number14 = 0;
    int number15 = 0;
    std::string text16;
    std::string text17;
    std::string text18;
    std::string text19;
    std::string text20;
    std::string text21;
    std::string text22;
    std::string text23;

    // The 24 columns; unusedText is not one of them.
    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.humanid), f(r.name), f(r.description), f(r.categoryid), f(r.number4), f(r.number5), f(r.number6);
        f(r.text7), f(r.text8), f(r.text9), f(r.number10), f(r.text11), f(r.text12), f(r.text13),
            f(r.number14);
        f(r.number15), f(r.text16), f(r.text17), f(r.text18), f(r.text19), f(r.text20), f(r.text21),
            f(r.text22);
        f(r.text23);
    }
};
