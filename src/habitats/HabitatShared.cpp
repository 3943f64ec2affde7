#include "habitats/HabitatShared.h"

#include <string>

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "island/Objects.h"
#include "ui/AlertView.h"

namespace HabitatShared {

void showSellQuestion(const DBProduct* product, AlertViewDelegate* delegate) {
    if (!product) return;
    const auto parts = GameApplication::componentSeparatedByString(product->sellPrice, ",");
    const std::string amount = parts.size() > 1 ? parts[1] : "0";
    const std::string unit = parts[0] == "1" ? " coins" : " bucks";
    AlertView* alert = AlertView::create(
        "Sell???", "Do you want to sell " + product->name + " for " + amount + unit, delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = 1;
    alert->show();
}

void reportSpent(int type, int amount, const std::string& what, const DBProduct* product) {
    Objects::reportSpent(type, amount, what, product ? product->name : "", product ? product->productid : 0);
}

}  // namespace HabitatShared
