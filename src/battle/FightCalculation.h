// The damage of one hit between two fighters: the hitter's scaled attack times the factor of the
// hitting element against the element hit, at least 10, rounded half up. The factor row is read
// afresh for every hit; without a row the factor is 1.0, and a stored factor of 0 counts as 0.1.
#pragma once

#include <memory>

class FighterCalAttributes;
class DBPowerInfo;

class FightCalculation {
  public:
    // Owns new values of the two fighters (first, second).
    static std::unique_ptr<FightCalculation> create(int firstFighterId, int secondFighterId);
    // Refers to the two given values, which stay the caller's.
    static std::unique_ptr<FightCalculation> create(const FighterCalAttributes* first,
                                                    const FighterCalAttributes* second);

    bool init(int firstFighterId, int secondFighterId);
    bool init(const FighterCalAttributes* first, const FighterCalAttributes* second);

    // Side 1: the first fighter hits with the power's element. Any other side: the second fighter
    // hits with its own element and the power plays no part.
    int hpMinusForFight(int side, const DBPowerInfo* power) const;

    const FighterCalAttributes* first = nullptr;
    const FighterCalAttributes* second = nullptr;

  private:
    std::unique_ptr<FighterCalAttributes> ownedFirst_;
    std::unique_ptr<FighterCalAttributes> ownedSecond_;
};
