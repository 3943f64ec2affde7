// The values a fight uses for one fighter at its level: attack, defence, elemental value and
// stamina are the base values times the level factor, in single precision and truncated; the hit
// points come from the hit point formula; accuracy is used as it stands.
//
// Built from a my_fighterid it loads and owns the fighter, product and attribute rows; built from
// rows the caller passes it only refers to them. A fighter without a row gets the defaults
// (100 attack, 70 defence, 100 elemental, 90 hp, accuracy 50 of 100, no stamina) and no product.
#pragma once

#include <memory>

#include "ui/UiHooks.h"

class DBFighterAttributes;
class DBMyFighter;
class DBPowerInfo;
class DBProduct;

class FighterCalAttributes {
  public:
    FighterCalAttributes();
    ~FighterCalAttributes();
    FighterCalAttributes(const FighterCalAttributes&) = delete;
    FighterCalAttributes& operator=(const FighterCalAttributes&) = delete;

    static std::unique_ptr<FighterCalAttributes> create(int myFighterId);
    static std::unique_ptr<FighterCalAttributes> create(const DBMyFighter* fighter,
                                                        const DBFighterAttributes* attributes,
                                                        const DBProduct* product);
    // A dragon at a level without a fighter row (previews and offers).
    static std::unique_ptr<FighterCalAttributes> create(const DBFighterAttributes* attributes,
                                                        const DBProduct* product, int level);

    bool init(int myFighterId);
    bool init(const DBMyFighter* fighter, const DBFighterAttributes* attributes, const DBProduct* product);
    bool init(const DBFighterAttributes* attributes, const DBProduct* product, int level);

    // The stamina a power costs at this fighter's level (the level it was built at when it has no
    // fighter row).
    int staminaMinusForFight(const DBPowerInfo* power) const;
    // The element of the dragon; 0 without a product row.
    int productElement() const;

    // The values the attribute box of a fighter shows, from its my_fighterid.
    static UiHooks::FighterInfoValues fighterInfoValues(int myFighterId);
    // Makes the attribute boxes show these values (until the next restart).
    static void installFighterInfoSource();

    const DBMyFighter* fighter = nullptr;
    const DBProduct* product = nullptr;
    const DBFighterAttributes* attributes = nullptr;
    int attack = 0;
    int defence = 0;
    int elemental = 0;
    int hp = 0;
    int accuracy = 0;
    int maxAccuracy = 0;
    int stamina = 0;

  private:
    void setDefaults();

    int level_ = 0;
    std::unique_ptr<DBMyFighter> ownedFighter_;
    std::unique_ptr<DBProduct> ownedProduct_;
    std::unique_ptr<DBFighterAttributes> ownedAttributes_;
};
