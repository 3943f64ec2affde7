/*
 * Passes a product's name and id, plus its sell price for the question, to the sell and spending
 * helpers of Objects.
 */
#include "habitats/HabitatShared.h"

#include <string>

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "island/Objects.h"
#include "ui/AlertView.h"

namespace HabitatShared {

// Without a product no question is asked.
void showSellQuestion(const DBProduct* product, AlertViewDelegate* delegate) {
    if (product) Objects::showSellQuestion(delegate, product->name, product->sellPrice, product->productid);
}

// Without a product the spend is still reported, with an empty name and id 0.
void reportSpent(int type, int amount, const std::string& what, const DBProduct* product) {
    Objects::reportSpent(type, amount, what, product ? product->name : "", product ? product->productid : 0);
}

}  // namespace HabitatShared
