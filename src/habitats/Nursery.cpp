#include "habitats/Nursery.h"

#include <string>

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "island/Objects.h"

int Nursery::freeSlotIndex(int nurseryIndex) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || nurseryIndex < 0 || nurseryIndex >= static_cast<int>(app->nurseryProducts.size())) return -1;
    const DBMyProduct* nursery = app->nurseryProducts[static_cast<size_t>(nurseryIndex)].get();
    if (!nursery) return -1;
    const int level = Objects::getProductLevel(nursery);
    const std::string prefix = std::to_string(nursery->my_productid) + ",";
    for (int slot = 0; slot < level; ++slot) {
        const std::string link = prefix + std::to_string(slot);
        bool taken = false;
        for (const auto& egg : app->eggProducts)
            if (egg && egg->my_product_id == link) {
                taken = true;
                break;
            }
        if (!taken) return slot;
    }
    return -1;
}

int Nursery::getNurseryIndex() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return -1;
    for (size_t i = 0; i < app->nurseryProducts.size(); ++i)
        if (freeSlotIndex(static_cast<int>(i)) >= 0) return static_cast<int>(i);
    return -1;
}
