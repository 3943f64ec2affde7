/*
 * Answers from one shared object whether the campaign offer may start up: each question is
 * counted, and the answer is yes until the offer is marked complete.
 */
#include "panels/StandInsStore.h"

#include "core/SharedManager.h"
#include "engine/log.h"

namespace {

SharedManager<CampaignOffer> sOffer("CampaignOffer");

}  // namespace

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
