/*
 * Plays the opening of the reward chest and pays out the reward text stored in the settings.
 * Control passes along a chain: init shows the chest, a tap moves it, unlockChest swaps its
 * picture, loadResource deals out the items and loadCollectButton offers the payment. chestState
 * lets a single tap start that chain. The reward is read once for display and again for payment,
 * both times through readItems, so the same filter decides what is shown and what is paid.
 * parkReward is the writing side and needs no panel.
 */
#include "store/InAppCollection.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

// True means the bonus has already been used, whatever the key's name suggests. InAppController
// reads and sets the same key, so the chest and directly credited purchases share one bonus.
constexpr char kBonusPaidKey[] = "isFirstTimeInAppPurchase";

std::string image(const char* name) {
    return GlobalConstants::InAppPurchasePath + "Collection/" + name;
}

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

// Accepts the text only if strtol consumes it to the end: "12" and "-1" pass, "12x" and "abc" do
// not. ERANGE catches what overflows a long, and the INT bounds catch what fits a wider long but
// not an int. On failure value is left untouched.
bool wholeNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

InAppCollection::FreeProductGranter& granter() {
    // One holder for the whole program, created on first use. While it is empty, grantFreeProduct
    // goes to the island.
    static InAppCollection::FreeProductGranter g;
    return g;
}

}  // namespace

InAppCollection* InAppCollection::create() {
    return engine::createWith<InAppCollection>();
}

bool InAppCollection::init() {
    if (!StorePanel::initWithCustomContentSize()) return false;
    setName("InAppCollection");
    setContentSize(UiMetrics::winSize());
    loadBackGroundColor();
    setTouchEnable();
    // No tap counts until loadChest has created the chest and set the state to 1.
    chestState = -1;
    loadChest();
    return true;
}

void InAppCollection::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void InAppCollection::setTouchEnable() {
    UiTouch::listen(this, true, &InAppCollection::onTouchBegan, &InAppCollection::onTouchMoved,
                    &InAppCollection::onTouchEnded, &InAppCollection::onTouchCancelled);
}

bool InAppCollection::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming the touch is what makes its end arrive in onTouchEnded, where the tap is handled.
    return true;
}

void InAppCollection::loadChest() {
    chestState = 1;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    chest = engine::Sprite::create(image("in-app-chest-locked.png"));
    chest->setName("imgInAppChest");
    chest->setScale(s);
    chest->setPosition(win.width / 2, win.height / 2);
    addChild(chest, 1);
    // The four moves add up to zero (right, down, up, left by 10 * s), so the endless two-second
    // loop doesn't drift away from the centre.
    chest->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(10 * s, 0)),
                                 engine::MoveBy::create(0.5f, engine::Vec2(0, -10 * s)),
                                 engine::MoveBy::create(0.5f, engine::Vec2(0, 10 * s)),
                                 engine::MoveBy::create(0.5f, engine::Vec2(-10 * s, 0)))));
}

void InAppCollection::onTouchEnded(engine::Touch*, engine::Event*) {
    if (chestState != 1 || !chest) return;
    // Changed before anything is started, so a second tap during the move can't start a second
    // opening.
    chestState = -1;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The endless wobble has to stop first, or it would go on shifting the chest during the move.
    // MoveTo has a fixed target, so the chest ends in the same place wherever the wobble was
    // interrupted.
    chest->stopAllActions();
    chest->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, engine::Vec2(win.width / 2, win.height / 2 - 120 * s)),
        engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { unlockChest(); })));
}

void InAppCollection::unlockChest() {
    chestState = 2;
    chest->setTexture(image("in-app-chest-unlocked.png"));
    scheduleOnce([this](float) { loadResource(); }, 0.2f, "loadResource");
}

// Works on the text alone, without panel state. "1,500;-1,42;7,3" yields {1, 500} and {-1, 42};
// the last entry is dropped because 7 is no known type. For type -1 the amount field carries a
// product id, not a quantity.
std::vector<InAppCollection::Item> InAppCollection::readItems(const std::string& reward) {
    std::vector<Item> items;
    if (reward.empty()) return items;
    for (const std::string& text : GameApplication::componentSeparatedByString(reward, ";")) {
        const auto parts = GameApplication::componentSeparatedByString(text, ",");
        Item item;
        // The count is tested first, so parts[0] and parts[1] are read only when both exist.
        const bool read =
            parts.size() == 2 && wholeNumber(parts[0], item.type) && wholeNumber(parts[1], item.amount);
        // A negative amount would charge the player for opening a chest.
        if (!read || (item.type != -1 && (item.type < 1 || item.type > 3)) || item.amount < 0) {
            engine::log("InAppCollection: item \"%s\" is not a reward item; skipped", text.c_str());
            continue;
        }
        items.push_back(item);
    }
    return items;
}

void InAppCollection::loadResource() {
    const std::vector<Item> items = readItems(settings()->getStringForKey(kRewardKey));
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float n = static_cast<float>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        auto* cell = engine::Sprite::create(image("in-app-collection-cell.png"));
        cell->setName("imgCollectionCell-" + std::to_string(i));
        cell->setScale(s);
        const engine::Size size = cell->getContentSize();
        const float w = size.width * s;
        const float step = w + 10 * s;
        // With s = 1, a window 800 wide and three cells of 100, step is 110 and the row is 3 * 110
        // - 10 = 320 wide. The first centre is 400 - 160 + 50 - 10 = 280, the next two 390 and
        // 500. The last term moves the whole row 10 * s to the left.
        const float x =
            win.width / 2 - (n * step - 10 * s) / 2 + w / 2 + static_cast<float>(i) * step - 10 * s;
        // Each cell starts on the chest, so the items seem to fly out of it.
        cell->setPosition(chest->getPosition());
        addChild(cell, 2);
        cell->runAction(engine::MoveTo::create(0.5f, engine::Vec2(x, win.height / 2 + 150 * s)));

        const std::string icon =
            item.type == -1 ? Objects::getIconName(item.amount)
                            : GlobalConstants::ResourcesPath + "r-" + std::to_string(item.type) + ".png";
        auto* picture = engine::Sprite::create(icon);
        picture->setName("imgCollectionItem");
        // Children are placed in the cell's own unscaled coordinates; the cell's scale already
        // applies s to them.
        picture->setPosition(size.width / 2, size.height / 2);
        cell->addChild(picture, 1);
        // A free product gets no "+" label, since its number is an id.
        if (item.type != -1) {
            engine::Label* label = StorePanel::createBattleLabel("+" + std::to_string(item.amount), 20);
            label->setName("lblCollectionAmount");
            label->setColor(engine::Color3B::WHITE);
            label->setDimensions(size.width, size.height);
            label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
            label->setPosition(size.width / 2, size.height / 2 - 50);
            cell->addChild(label, 2);
        }
    }
    // The delay equals the cells' flight time. The button is scheduled even when no item could be
    // read, as it is the panel's way out.
    scheduleOnce([this](float) { loadCollectButton(); }, 0.5f, "loadCollectButton");
}

void InAppCollection::loadCollectButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* button =
        StorePanel::createButtonWithLabel(image("btn-in-app-collect.png"), "Collect", 24, 1);
    button->setName("btnCollect");
    // The styling is skipped if the button has no caption of that name; the button works without
    // it.
    if (auto* caption = dynamic_cast<engine::Label*>(button->getChildByName("lblButtonTitle"))) {
        caption->setColor(engine::Color3B::BLACK);
        caption->enableBold();
        caption->setPosition(caption->getPosition() + engine::Vec2(0, 2.5f * s));
    }
    button->setScale(s);
    button->setTag(0);
    button->setCallback([this](engine::Ref* sender) { collectCallBack(sender); });
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(win.width / 2, win.height / 2 - 250 * s);
    addChild(menu, 1);
}

void InAppCollection::setFreeProductGranter(FreeProductGranter g) {
    granter() = std::move(g);
    // The registered callback empties the holder again, which brings back the default way to the
    // island.
    engine::Registry::add("InAppCollection.granter", [] { granter() = nullptr; });
}

// False means the product was not handed over, and collectCallBack then keeps it in the chest. On
// the default path true says only that the island was called, as createFreeProduct's outcome is
// not looked at.
bool InAppCollection::grantFreeProduct(int productId) {
    if (granter()) return granter()(productId);
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->currentGameNode) return false;
    app->currentGameNode->createFreeProduct(productId);
    return true;
}

void InAppCollection::parkReward(const std::string& reward, bool disableDoubling) {
    // Joins the step that parks it (a purchase's crediting, a chest's hand-over).
    db::runStep([&] {
        const std::string waiting = db::StepSettings::getStringForKey(kRewardKey);
        db::StepSettings::setStringForKey(kRewardKey, waiting.empty() ? reward : waiting + ";" + reward);
        // The flag is only ever set here and applies to the whole chest, so items parked earlier
        // lose their doubling too. collectCallBack clears it.
        if (disableDoubling) db::StepSettings::setBoolForKey(kNoDoubleKey, true);
    });
}

void InAppCollection::collectCallBack(engine::Ref*) {
    const std::vector<Item> items = readItems(settings()->getStringForKey(kRewardKey));
    // Worked out before the step, because the step itself changes both keys.
    const bool doubled =
        !settings()->getBoolForKey(kBonusPaidKey) && !settings()->getBoolForKey(kNoDoubleKey);
    // Free products the island could not take yet wait in the chest for the next start.
    std::string kept;
    const bool stored = db::runStep([&] {
        for (const Item& item : items) {
            if (item.type == -1) {
                // A refused product does not fail the step: the other items are still paid and
                // this one is written back.
                if (!grantFreeProduct(item.amount)) {
                    engine::log(
                        "InAppCollection: product %d has no place on the island yet; it waits in the chest",
                        item.amount);
                    // Rebuilt in the form readItems expects: refused products 12 and 15 become
                    // "-1,12;-1,15".
                    kept += (kept.empty() ? "" : ";") + std::string("-1,") + std::to_string(item.amount);
                }
                continue;
            }
            DBResources::addResource(item.type, item.amount);
            // An amount of 500 is credited twice, 1000 in all. Free products never get here,
            // because their branch ends in continue.
            if (doubled) DBResources::addResource(item.type, item.amount);
        }
        // The chest empties with the payment, in the same step.
        db::StepSettings::setStringForKey(kRewardKey, kept);
        if (doubled) db::StepSettings::setBoolForKey(kBonusPaidKey, true);
        // Reset even when products stay behind; the flag makes no difference to them, since only
        // resources are doubled.
        db::StepSettings::setBoolForKey(kNoDoubleKey, false);
    });
    if (!stored) {
        // Nothing of it was kept: the chest stays as it was, and the lists forget the credits.
        engine::log("InAppCollection: the reward could not be stored; it stays in the chest");
        removeFromParentAndCleanup(true);
        return;
    }
    removeFromParentAndCleanup(true);
}
