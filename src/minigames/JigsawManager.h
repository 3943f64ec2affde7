// The jigsaw's node on the score bar.
#pragma once

#include "ui/HudFeatureNode.h"

class JigsawManager : public HudFeatureNode {
  public:
    static JigsawManager* create();
    static JigsawManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "JigsawManager"; }
};
