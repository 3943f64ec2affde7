// The purchase panels and the campaign offer as the island opens them: the store's own reward
// chest, small offer and timed pack offer, and the campaign offer.
#pragma once

#include "store/CampaignOffer.h"
#include "store/InAppCollection.h"
#include "store/InAppPack2.h"
#include "store/InAppSmallPanel.h"
