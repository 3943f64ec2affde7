// The farm's crop list. Until the farm panels are built none opens by itself: a test may open one.
#pragma once

#include "engine/node.h"

class FarmProductList : public engine::Node {
  public:
    ~FarmProductList() override;
    static FarmProductList* create();
    bool init() override;
    // The open list, or null.
    static FarmProductList* sharedManager();
    // Takes the open list away (logged).
    static void removeFarmProductList();
    std::string getTypeName() const override { return "FarmProductList"; }
};
