// One fighter on the stage of the automatic fight: its rows, its current hit points and stamina,
// and the nodes that show it (the dragon's actor with its shadow, a small hp bar and its label).
//
// Rules it keeps:
// - The actor stands at 75 % of the UI scale; the player's fighters are mirrored so the two sides
//   face each other, and `setFighterScale(false)` turns a fighter of either side away.
// - The bar shows the whole percent of hp against the stat block's hit points, cut toward zero;
//   an opponent's bar is flipped and drains toward its right end.
// - Animations run on the track the scene gives, the fighter's index in its side, so that the
//   scene's animation-end handler finds the fighter again.
#pragma once

#include <memory>
#include <string>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/FighterCalAttributes.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"

namespace engine {
class Label;
class Node;
class ProgressTimer;
}  // namespace engine
class SpineObject;

class FighterObjects {
  public:
    virtual ~FighterObjects();
    static std::unique_ptr<FighterObjects> create(DBMyFighter* fighter, bool isOwned);
    virtual bool init(DBMyFighter* fighter, bool isOwned);

    void loadFighter();
    float getScalePercentage() const;
    void setFightAnimation(int track, int animation);
    void setFighterScale(bool forward);
    void loadProgressBar();
    void updateProgressBar();
    int maxHp() const { return stats ? stats->hp : 0; }

    bool isOwned = false;
    std::unique_ptr<DBProduct> product;
    std::unique_ptr<DBMyProduct> myProduct;
    DBMyFighter* fighter = nullptr;
    std::unique_ptr<DBFighterAttributes> attributes;
    int hp = 0;
    int stamina = 0;
    std::unique_ptr<FighterCalAttributes> stats;
    engine::Node* container = nullptr;
    SpineObject* spine = nullptr;
    float scaleX = 1;
    float scaleY = 1;
    int animationNumber = 0;
    engine::Node* barNode = nullptr;
    engine::ProgressTimer* hpBar = nullptr;
    engine::Label* hpLabel = nullptr;

  private:
    float actorScale() const;
};
