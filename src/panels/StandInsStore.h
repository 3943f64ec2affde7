// The purchase panels and the campaign offer as the island opens them: the store's own reward
// chest, small offer and timed pack offer, and a stand-in campaign offer, which wants to show at
// start-up until it is completed in the run; its panel is logged.
#pragma once

#include "store/InAppCollection.h"
#include "store/InAppPack2.h"
#include "store/InAppSmallPanel.h"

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
