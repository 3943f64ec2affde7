// The island layer's grants of new objects. For now only the nursery road of a jigsaw dragon:
// the egg's row is written (free of charge) into the first free nursery slot and the placing
// ends at once, since an egg needs no place on the map.
#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "minigames/JigsawManager.h"

void GameNode::createObjectFromJigsaw(int index) {
    jigsawId = index;
    jigsawPending = true;
    createNurseryOption();
}

void GameNode::createNurseryOption() {
    GameApplication* app = GameApplication::sharedApplication();
    const int nursery = Nursery::getNurseryIndex();
    if (!app || app->pendingPlacementList.empty() || !app->pendingPlacementList.front() || nursery < 0) {
        // Nothing was given, so the grant must not count as settled.
        engine::log("GameNode: no egg to place or no nursery with a free slot; the grant waits");
        jigsawPending = false;
        resetMove();
        return;
    }
    const std::shared_ptr<DBProduct> product = app->pendingPlacementList.front();
    const DBMyProduct* home = app->nurseryProducts[static_cast<size_t>(nursery)].get();
    // The nursery is the selection while the egg goes in.
    app->selectedObjectIds = {11, nursery};

    auto egg = DBMyProduct::create();
    egg->productid = product->productid;
    egg->my_level = 0;
    egg->time_stamp = GameApplication::getTime();
    egg->my_product_id =
        std::to_string(home->my_productid) + "," + std::to_string(Nursery::freeSlotIndex(nursery));
    for (std::string* text : {&egg->ext1, &egg->ext2, &egg->ext3, &egg->ext4, &egg->ext5, &egg->ext6,
                              &egg->ext7, &egg->ext8, &egg->ext9})
        *text = "0";
    egg->insertIntoDatabase();
    if (egg->my_productid == 0) {
        engine::log("GameNode: the egg of product %d could not be stored; the grant waits",
                    product->productid);
        jigsawPending = false;
    } else {
        engine::log("GameNode: egg of product %d placed in nursery %d (%s)", product->productid,
                    home->my_productid, egg->my_product_id.c_str());
        app->reloadObjects();
    }
    resetMove();
}

void GameNode::resetMove() {
    GameApplication* app = GameApplication::sharedApplication();
    if (app) app->touchMode = 1;
    if (app && app->currentHud) app->currentHud->resetScoreBar();
    if (jigsawPending) {
        jigsawPending = false;
        JigsawManager::sharedManager()->completeSingleJigsaw(jigsawId);
    }
}
