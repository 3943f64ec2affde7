/*
 * Builds one fighter's data and nodes and keeps its hp display up to date. Creation loads the
 * rows, copies hp and stamina from the stat block and builds the actor in a container; the bar is
 * a separate, later step because it hangs in that container. The copies are the running values
 * while the stat block keeps the maximum, so code that changes hp must call updateProgressBar to
 * show it.
 */
#include "fight/FighterObjects.h"

#include "engine/label.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kBarBackground = "Images/Fight/Battle/fight-dragon-progress-bar-background-auto.png";
const std::string kBar = "Images/Fight/Battle/fight-dragon-progress-bar-hp-auto.png";

}  // namespace

FighterObjects::~FighterObjects() {
    if (container) container->release();
}

std::unique_ptr<FighterObjects> FighterObjects::create(DBMyFighter* fighter, bool isOwned) {
    auto node = std::make_unique<FighterObjects>();
    if (!node->init(fighter, isOwned)) return nullptr;
    return node;
}

bool FighterObjects::init(DBMyFighter* row, bool owned) {
    isOwned = owned;
    fighter = row;
    // A null row falls back to key 0 in the lookups and init still returns true. The row is kept
    // as a plain pointer and is not owned.
    const int productId = row ? row->productid : 0;
    product = DBProduct::getProductInfo(productId);
    myProduct = DBMyProduct::create(row ? row->my_productid : 0);
    attributes = DBFighterAttributes::create(productId);
    stats = FighterCalAttributes::create(row ? row->my_fighterid : 0);
    hp = stats->hp;
    stamina = stats->stamina;
    loadFighter();
    return true;
}

float FighterObjects::actorScale() const {
    return 75 * UiMetrics::scale() / 100;
}

float FighterObjects::getScalePercentage() const {
    return 75 * UiMetrics::scale();
}

void FighterObjects::loadFighter() {
    // A repeated load detaches the earlier container and gives back the reference held on it; the
    // new one has no parent yet.
    if (container) {
        container->removeFromParentAndCleanup(true);
        container->release();
    }
    // The scene's lists own the fighter, so the fighter keeps its container alive too.
    container = engine::Node::create();
    container->retain();
    spine = SpineObject::create(product.get(), myProduct.get());
    spine->addShadow();
    const float x = actorScale();
    scaleX = isOwned ? -x : x;
    scaleY = x;
    spine->setScale(scaleX, scaleY);
    container->addChild(spine);
}

void FighterObjects::setFightAnimation(int track, int animation) {
    animationNumber = animation;
    if (spine) spine->startAnimation(track, animation, false);
}

// Only the actor is scaled, not the container, so the bar and its text are not mirrored when the
// fighter turns.
void FighterObjects::setFighterScale(bool forward) {
    const float x = actorScale();
    if (isOwned)
        scaleX = forward ? -x : x;
    else
        scaleX = forward ? x : -x;
    scaleY = x;
    if (spine) spine->setScale(scaleX, scaleY);
}

void FighterObjects::loadProgressBar() {
    const float s = UiMetrics::scale();
    if (barNode) barNode->removeFromParentAndCleanup(true);
    barNode = engine::Node::create();
    barNode->setName("barNode");
    container->addChild(barNode);
    engine::Sprite* background = engine::Sprite::create(kBarBackground);
    background->setScale(s);
    const float height = background->getContentSize().height * s;
    const engine::Vec2 at(0, height / 2 - 20 * s);
    background->setPosition(at);
    barNode->addChild(background);
    engine::Sprite* barSprite = engine::Sprite::create(kBar);
    if (!isOwned) barSprite->setFlippedX(true);
    hpBar = engine::ProgressTimer::create(barSprite);
    hpBar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint is the end that stays put: left for the player, right for an opponent.
    hpBar->setMidpoint(isOwned ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
    hpBar->setBarChangeRate(engine::Vec2(1, 0));
    hpBar->setScale(s);
    hpBar->setPosition(at);
    hpBar->setName("barHp");
    barNode->addChild(hpBar, 1);
    hpLabel = StorePanel::createBattleLabel("", 8 * s);
    hpLabel->setDimensions(100 * s, 20 * s);
    hpLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    hpLabel->setVerticalAlignment(engine::TextVAlignment::Center);
    hpLabel->setColor(engine::Color3B(255, 255, 255));
    hpLabel->setName("lblHp");
    // The image height cancels out and leaves -30 * s, so at scale 2 the label sits at y -60.
    hpLabel->setPosition(engine::Vec2(at.x, at.y - (height / 2 + 10 * s)));
    barNode->addChild(hpLabel, 2);
    updateProgressBar();
}

void FighterObjects::updateProgressBar() {
    const int max = maxHp();
    // Dividing as double keeps the fraction until the cut: 50 of 80 gives 62.5 and shows 62. A
    // maximum of 0 shows an empty bar.
    const float percent =
        max > 0 ? static_cast<float>(static_cast<int>(static_cast<double>(hp) / max * 100)) : 0;
    if (hpBar) hpBar->setPercentage(percent);
    if (hpLabel) hpLabel->setString(std::to_string(hp) + "/" + std::to_string(max));
}
