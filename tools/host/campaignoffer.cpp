// The host's campaign-offer command. Nothing in the game shows the campaign offer's button or
// queues its panel, so a script asks for it here: the offer the run has chosen, and its panel
// opened as the button's tap opens it.
#include <string>
#include <vector>

#include "core/db/DBProduct.h"
#include "host/host.h"
#include "store/CampaignOffer.h"

namespace host {

int runCampaignOfferCommand(const std::vector<std::string>&, harness::Harness& h,
                            std::vector<std::string>& lines, std::string&) {
    CampaignOffer* offer = CampaignOffer::sharedManager();
    if (!offer || !offer->isStartUpEnable() || !offer->offerProduct) {
        lines.push_back("campaign offer: none");
        return 1;
    }
    lines.push_back("campaign offer: " + offer->offerProduct->name + " (" +
                    std::to_string(offer->offerProduct->productid) + "), " + std::to_string(offer->timeLeft) +
                    " s left");
    offer->campaignOfferCallBack(nullptr);
    h.frame();
    return 1;
}

}  // namespace host
