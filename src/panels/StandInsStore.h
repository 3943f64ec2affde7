// The purchase panels and the campaign offer as the island opens them, until the store brings
// its own: stand-in panels (see StandInPanel.h). The small purchase offer calls the start-up
// queue back when it goes. The campaign offer wants to show at start-up until it is completed
// in the run; its panel is logged.
#pragma once

#include "panels/StandInPanel.h"

class InAppCollection : public StandInPanelOf<InAppCollection> {
  public:
    static constexpr const char* kName = "InAppCollection";
};

class InAppSmallPanel : public StandInPanelOf<InAppSmallPanel> {
  public:
    static constexpr const char* kName = "InAppSmallPanel";
    void removeFromParentAndCleanup(bool cleanup) override;
};

class InAppPack2 : public StandInPanelOf<InAppPack2> {
  public:
    static constexpr const char* kName = "InAppPack2";
};

class CampaignOffer {
  public:
    // Made on first use; a restart drops it.
    static CampaignOffer* sharedManager();
    void init() {}
    // True until the offer is completed in this run (the questions are counted).
    bool isStartUpEnable();
    void loadCampaignOfferPanel();
    void setCompleteCampaignOffer();

    bool completed = false;
    int startUpQuestions = 0;
};
