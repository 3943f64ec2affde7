// Cross-promotion of other apps: for now a bare node on the score bar. Nothing builds its button,
// so showing and hiding it do nothing.
#pragma once

#include "ui/HudFeatureNode.h"

class MoreAppsManager : public HudFeatureNode {
  public:
    static MoreAppsManager* create();
    static MoreAppsManager* sharedManager();
    bool init() override;
    void showMoreAppsButton() {}
    void hideMoreAppsButton() {}
    std::string getTypeName() const override { return "MoreAppsManager"; }
};
