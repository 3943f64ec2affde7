// A row of the shipped table island_info: one island of the player's land, the level that opens
// it, its unlock price and where its lock stands.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBIslandInfo {
  public:
    DBIslandInfo() = default;
    explicit DBIslandInfo(int islandId);

    static std::unique_ptr<DBIslandInfo> create();
    static std::unique_ptr<DBIslandInfo> create(int islandId);
    static std::vector<std::unique_ptr<DBIslandInfo>> loadAllIslandInfo();

    int islandid = 0;
    std::string name;
    int unlockLevel = 0;
    std::string unlockPrice;  // a ResourceString
    std::string text4;
    std::string lockTile;  // "x,y" of the lock, which covers 4 by 4 tiles from there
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
        f(r.islandid), f(r.name), f(r.unlockLevel), f(r.unlockPrice), f(r.text4), f(r.lockTile), f(r.text6);
        f(r.text7), f(r.text8), f(r.text9), f(r.text10), f(r.text11), f(r.text12), f(r.text13), f(r.text14);
    }
};
