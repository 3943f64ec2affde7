// The real-money catalogue: twelve resource units (four sizes each of gems, coins and food),
// three resource packs and three packs that add a dragon, built from constant tables.
//
// Every call builds fresh units, and what it hands out belongs to the caller. A store product id
// is the build's application id, ".", and the unit's suffix, so one set of tables serves every
// build. Look-ups compare the whole id, bytes and length; "pack.4.99" stands in both pack tables,
// and a look-up finds the plain pack first.
#pragma once

#include <memory>
#include <string>
#include <vector>

class InAppUnit {
  public:
    InAppUnit() = default;
    virtual ~InAppUnit() = default;
    InAppUnit(const InAppUnit&) = default;
    InAppUnit& operator=(const InAppUnit&) = default;

    static std::unique_ptr<InAppUnit> create();
    virtual bool init();

    // The 18 units: resource units, packs, dragon packs, each table counting `index` from 1.
    static std::vector<InAppUnit> getAllInAppUnit();
    // A copy of the first unit whose product id is exactly `productId`; null when none.
    static std::unique_ptr<InAppUnit> getInAppUnit(const std::string& productId);
    static std::unique_ptr<InAppUnit> getInAppUnitPack(const std::string& productId);
    // The suffixes of the twelve resource units, in table order.
    static std::vector<std::string> resourceSuffixes();
    // The units of one pack table alone: the three packs, or the three packs with a dragon.
    static std::vector<InAppUnit> packUnits();
    static std::vector<InAppUnit> dragonPackUnits();
    // The 18 product ids joined by ";", in catalogue order.
    static std::string getAllInappIds();
    // Gems asked for a resource amount, along the amount-to-gems steps.
    static int priceForAmount(int amount);
    // `percent` of the resource's capacity, never more than the room left in the store.
    static int amountResourceForPercent(int resourceType, int percent);

    static constexpr int kRealMoney = 101;

    int index = 0;
    int kind = 0;
    std::string productId = "0";
    std::string reward = "0";
    std::string cost = "0";
    std::string title = "0";
    std::string image = "0";
    std::string details = "0";
    std::string freeProductId;
};
