#include "panels/StandInsStore.h"

#include "core/SharedManager.h"
#include "engine/log.h"
#include "island/StartUpPanel.h"

namespace {

SharedManager<CampaignOffer> sOffer("CampaignOffer");

}  // namespace

void InAppSmallPanel::removeFromParentAndCleanup(bool cleanup) {
    const bool shown = getParent() != nullptr;
    StandInPanelOf::removeFromParentAndCleanup(cleanup);
    if (shown) StartUpPanel::sharedManager()->startUpCallBack();
}

CampaignOffer* CampaignOffer::sharedManager() {
    return sOffer.get();
}

bool CampaignOffer::isStartUpEnable() {
    ++startUpQuestions;
    return !completed;
}

void CampaignOffer::loadCampaignOfferPanel() {
    engine::log("CampaignOffer: the campaign offer panel is not built yet");
}

void CampaignOffer::setCompleteCampaignOffer() {
    completed = true;
}
