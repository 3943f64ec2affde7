/*
 * Gives a challenge's reward dragon as an egg or an inventory row, charges for it and closes the
 * placing. createChallengeOption takes the product from the front of the app's pending list, tries
 * the grant and checks that something really arrived. Only then is the price taken, and every
 * outcome past the app check ends in resetMove, which clears the shared pending list and completes
 * the component if the dragon was given.
 */
#include "challenges/ChallengeGrant.h"

#include <memory>

#include "challenges/Challenge.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Objects.h"

namespace {

// Turns a position in the app's challenge list into the challenge, or null when it is negative or
// past the end.
Challenge* challengeAt(int listIndex) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || listIndex < 0 || static_cast<size_t>(listIndex) >= app->challengeObjects.size())
        return nullptr;
    return app->challengeObjects[static_cast<size_t>(listIndex)];
}

}  // namespace

std::string ChallengeGrant::createObjectResource(int listIndex, int componentIndex) {
    Challenge* challenge = challengeAt(listIndex);
    if (!challenge || challenge->challengeType != 1) return "";
    return challenge->getComponentPrice(componentIndex);
}

void ChallengeGrant::createChallengeOption(int listIndex, int componentIndex, int, bool toInventory) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    Challenge* challenge = challengeAt(listIndex);
    // The shared pointer is a copy, so the product outlives the clearing of the list in resetMove.
    const std::shared_ptr<DBProduct> product =
        app->pendingPlacementList.empty() ? nullptr : app->pendingPlacementList.front();
    if (!challenge || !product || product->productid == 0) {
        engine::log("ChallengeGrant: no reward or no challenge %d to grant it for; nothing given", listIndex);
        resetMove(listIndex, componentIndex, false);
        return;
    }
    // Read before the grant, while the component's status is still unchanged.
    const std::string price = createObjectResource(listIndex, componentIndex);
    bool given = false;
    if (toInventory) {
        auto row = DBMyProduct::create();
        row->productid = product->productid;
        row->my_level = Objects::getLevelFactor(1);
        row->createat = GameApplication::getTime();
        row->my_product_id = "0";
        row->ext1 = "1";
        for (std::string* text :
             {&row->ext2, &row->ext3, &row->ext4, &row->ext5, &row->ext6, &row->ext7, &row->ext8, &row->ext9})
            *text = "0";
        row->insertIntoDatabase();
        // The row's id tells whether the insert worked: 0 means nothing was stored, so nothing is
        // charged.
        given = row->my_productid != 0;
        if (given) {
            app->reloadObjects();
            ChallengePanelParts::showNotice(product->name + " is sent to inventory.");
        }
    } else if (GameNode* island = app->currentGameNode) {
        // The number of eggs is the proof of success: 2 before and 3 after means given, 2 and 2
        // means not.
        const size_t eggsBefore = app->eggProducts.size();
        // Asked before the egg is placed, because the egg may take the last free slot and a later
        // call would then name another nursery.
        const int nursery = Nursery::getNurseryIndex();
        island->createNurseryOption();
        given = app->eggProducts.size() > eggsBefore;
        if (given && nursery >= 0 && static_cast<size_t>(nursery) < app->nurseryObjects.size() &&
            app->nurseryObjects[static_cast<size_t>(nursery)]) {
            Objects* home = app->nurseryObjects[static_cast<size_t>(nursery)];
            home->setFocus(true);
            home->setObjectSelected();
        }
    }
    if (!given) {
        engine::log("ChallengeGrant: dragon %d could not be given; the reward waits", product->productid);
    } else {
        // Payment follows a successful grant, so a failed one costs nothing. An empty price means
        // the reward is free.
        if (!price.empty()) DBResources::updateResourceFromBuy(price);
        engine::log("ChallengeGrant: dragon %d given %s for challenge %d component %d%s", product->productid,
                    toInventory ? "to the inventory" : "as an egg", challenge->challengeId(), componentIndex,
                    price.empty() ? "" : (" at " + price).c_str());
    }
    resetMove(listIndex, componentIndex, given);
}

// Success and failure both return touchMode to 1 and empty the pending list, so no old product is
// left at its front for the next grant.
void ChallengeGrant::resetMove(int listIndex, int componentIndex, bool given) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    app->touchMode = 1;
    app->pendingPlacementList.clear();
    if (given) Challenge::updateChallengeStatus(listIndex, componentIndex, -1);
}
