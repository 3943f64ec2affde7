// The older manual fight scene. No battle start opens it; the team selection and the results
// panel keep their entries for it. Until it is built it is the bare scene contract: it reads the
// running battle, counts the calls made into it, and ends a fight with the results panel.
#pragma once

#include "battle/FightScene.h"
#include "engine/node.h"

class FightDragon : public engine::Node, public FightScene {
  public:
    static FightDragon* create();
    bool init() override;

    // Rebuilds the team after it changed (counted only).
    void changeOwnedFighters();
    // Starts the fight (counted only).
    void startFightCallBack();
    // Restores the fighters and restarts the fight (counted only).
    void fightReset() override;
    void endFight(int result) override;
    engine::Node* sceneNode() override { return this; }

    std::string getTypeName() const override { return "FightDragon"; }

    int changeOwnedFightersCalls = 0;
    int startFightCalls = 0;
    int fightResetCalls = 0;
};
