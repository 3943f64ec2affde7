// Scenes and plain layers: nodes of the window's size, anchored at their corner.
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    std::string getTypeName() const override { return "Scene"; }
};

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
    std::string getTypeName() const override { return "Layer"; }
};

}  // namespace engine
