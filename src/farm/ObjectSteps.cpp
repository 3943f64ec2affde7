#include "farm/ObjectSteps.h"

#include <cstdlib>
#include <utility>

#include "bridges/VELKFirebaseManager.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/sprite.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "island/VELKTiledMap.h"
#include "ui/AlertView.h"
#include "ui/UiMetrics.h"

namespace object_steps {

void takeRows(Objects* object, const DBMyProduct* row, const DBProduct* product, bool rotated) {
    object->productId = product->productid;
    object->categoryId = product->categoryid;
    object->mainCategoryId = DBCategories::getMainCategory(product->categoryid);
    int w = product->sizeX;
    int h = product->sizeY;
    if (rotated) std::swap(w, h);
    object->tileRect = engine::Rect(static_cast<float>(row->tileposx), static_cast<float>(row->tileposy),
                                    static_cast<float>(w), static_cast<float>(h));
}

engine::Sprite* addPicture(Objects* object, const std::string& image) {
    object->imageName = image;
    auto* picture = engine::Sprite::create(image);
    picture->setScale(UiMetrics::scale());
    object->addChild(picture);
    const float tileWidth = VELKTiledMap::sharedManager()->tileWidth;
    const engine::Rect& tiles = object->tileRect;
    object->setContentSize(engine::Size(tileWidth * (tiles.size.width + tiles.size.height) / 2,
                                        picture->getContentSize().height * picture->getScaleY()));
    picture->setPosition(object->getContentSize().width / 2, object->getContentSize().height / 2);
    object->baseColor = picture->getColor();
    object->mainSprite = picture;
    return picture;
}

void removeFromIsland(Objects* object, RowList<DBMyProduct>& owned, RowList<DBProduct>& catalogue) {
    GameApplication* app = GameApplication::sharedApplication();
    DBMyProduct* row = rowAt(owned, object->objectIndex);
    if (!app || !row) return;
    object->retain();
    const auto index = static_cast<std::ptrdiff_t>(object->objectIndex);
    object->makeGreen();
    DBMyProduct::deleteProduct(row->my_productid);
    object->removeFromObjectList();
    owned.erase(owned.begin() + index);
    if (index < static_cast<std::ptrdiff_t>(catalogue.size())) catalogue.erase(catalogue.begin() + index);
    if (app->currentHud) app->currentHud->resetScoreBar();
    object->removeFromParentAndCleanup(true);
    object->release();
}

void askYesNo(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = tag;
    alert->show();
}

void tell(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->addButtonWithTitle("OK");
    alert->alertTag = tag;
    alert->show();
}

void sellFromIsland(Objects* object, RowList<DBMyProduct>& owned, RowList<DBProduct>& catalogue) {
    const DBProduct* product = rowAt(catalogue, object->objectIndex);
    if (!product) return;
    db::Transaction transaction(db::userDatabase());
    DBResources::addResource(product->sellPrice);
    removeFromIsland(object, owned, catalogue);
}

int tutorialType() {
    Goal* goal = Goal::sharedManager();
    if (!goal || goal->tutorialGoals.empty() || !goal->tutorialGoals.front()) return 0;
    return goal->currentTutorialGoal()->goal_type;
}

bool tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

void takeDownAssistArrow() {
    Goal* goal = Goal::sharedManager();
    if (!goal || !goal->assistArrowShown) return;
    goal->assistArrowShown = false;
    GoalAssistAnimation::sharedManager()->removeAnimation();
}

void reportSpent(int type, int amount, const std::string& what, const std::string& name, int id) {
    std::shared_ptr<DBResources> resource = DBResources::resourceForType(type);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "gae" + GameApplication::capitalize(resource ? resource->resource_name : "") + "Spent", what,
        name + "," + std::to_string(id) + "," + std::to_string(amount), amount);
}

bool firstItem(const std::string& price, int& type, int& amount) {
    const auto fields = GameApplication::componentSeparatedByString(price, ",");
    if (fields.size() < 2) return false;
    char* end = nullptr;
    type = static_cast<int>(std::strtol(fields[0].c_str(), &end, 10));
    if (end == fields[0].c_str()) return false;
    amount = static_cast<int>(std::strtol(fields[1].c_str(), &end, 10));
    return end != fields[1].c_str();
}

}  // namespace object_steps
