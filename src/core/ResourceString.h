// The text form of every reward and every cost: items joined by ";", each a resource type and an
// amount joined by ",", such as "1,500;0,20" for 500 coins and 20 experience.
#pragma once

#include <string>
#include <vector>

class ResourceString {
  public:
    enum Type {
        Experience = 0,
        Coins = 1,
        Gems = 2,
        Food = 3,
        FreeProduct = -1,  // a free product whose id is the amount, or one free spin
        RealMoney = 101,
    };

    struct Item {
        int type = 0;
        int amount = 0;
        std::string text;  // the item as written, such as "2,5"
    };

    // The items in order. Both parts are read from their leading characters (an optional sign
    // and digits; anything after the digits is ignored) and parts after the second are ignored.
    // An item that is empty, has no amount, or whose type or amount is not a 32-bit number is
    // passed over, so that a broken text never credits or charges a garbled amount; each such
    // text is logged once. An empty text has no items.
    static std::vector<Item> items(const std::string& text);
    // The items of a reward that is paid: as `items`, and an item with a negative amount is passed
    // over and its text logged once the same way, so that a damaged reward never charges.
    static std::vector<Item> rewardItems(const std::string& text);
};
