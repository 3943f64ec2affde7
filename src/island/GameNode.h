// The island layer. The island world itself comes later; for now the scene that follows the
// loading scene is a plain one that reports the player it was built for.
#pragma once

#include "engine/scene.h"

class GameNode : public engine::Layer {
  public:
    ~GameNode() override;
    // Builds the island scene and makes its layer the application root's current game node.
    static engine::Scene* createScene();
    static GameNode* create();
    bool init() override;
    // Called on the new layer right after the scene switch.
    void gameScenceLoadCompleted();

    std::string getTypeName() const override { return "GameNode"; }
};
