/*
 * Builds a row of captioned buttons from a list of items and remembers the one row on screen.
 * Creating a row removes the old one, builds the new one, hangs it on the HUD or the running
 * scene, and then records it as current. A press travels from the button's callback through
 * menuCallBack to the delegate, which is null until the owner sets it.
 */
#include "ui/VELKMenu.h"

#include <utility>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

// The bar on screen; a bar that goes in any way clears it.
VELKMenu* sCurrent = nullptr;

struct Caption {
    const char* image;
    const char* caption;
};

// Looked up in this order; the first match wins.
constexpr Caption kCaptions[] = {
    {"btn-move", "MOVE"},
    {"btn-sell", "SELL"},
    {"btn-collect-coin", "COLLECT"},
    {"btn-update-level", "UPGRADE"},
    {"btn-breed-start", "BREED"},
    {"btn-instant", "INSTANT"},
    {"btn-farm-plot-buy", "BUY PLOT"},
    {"btn-remove-outer-decor", "REMOVE"},
    {"btn-farm-harvest-all", "HARVEST ALL"},
    {"btn-island-expantion", "EXPAND"},
    {"btn-instant-ads", "SPEEDUP"},
};

}  // namespace

std::unique_ptr<VELKButtonItem> VELKButtonItem::create(std::string imageName, std::string buttonName) {
    auto item = std::make_unique<VELKButtonItem>();
    if (!item->init(std::move(imageName), std::move(buttonName))) return nullptr;
    return item;
}

// Accepts any strings, empty ones too, and returns true, so create() gives an item even for blank
// names.
bool VELKButtonItem::init(std::string image, std::string button) {
    imageName = std::move(image);
    buttonName = std::move(button);
    return true;
}

VELKMenu* VELKMenu::create(const std::vector<std::unique_ptr<VELKButtonItem>>& items) {
    // The old bar goes before the new one is built, so a failed build leaves no bar at all.
    if (VELKMenu* old = sharedManager()) old->removeMenu();
    auto* bar = engine::createWith<VELKMenu>(items);
    if (!bar) return nullptr;
    if (engine::Node* hud = UiHooks::hudNodeOrScene("VELKMenu")) hud->addChild(bar, 0);
    sCurrent = bar;
    return bar;
}

bool VELKMenu::init(const std::vector<std::unique_ptr<VELKButtonItem>>& items) {
    if (!Node::init()) return false;
    const float s = UiMetrics::scale();
    const float h = UiMetrics::winSize().height;
    buttons_.clear();
    // The inner menu keeps its own place, the middle of the window.
    menu_ = engine::Menu::create();
    for (const auto& item : items) {
        // A null item gets no button and takes no index: for the items A, null, C,
        // buttonAtIndex(1) gives the button of C.
        if (!item) continue;
        auto* button = StorePanel::createButton(item->imageName + ".png");
        button->setScale(s);
        button->setCallback([this](engine::Ref* sender) { menuCallBack(sender); });
        button->setName(item->buttonName);
        menu_->addChild(button);
        buttons_.push_back(button);
        setButtonName(button, getStaticName(item.get()));
    }
    menu_->alignItemsHorizontallyWithPadding(5 * s);
    addChild(menu_);
    // Each slot is 108 points high and the row sits 30 points above the half-slot line: its
    // centre is 84 points above the bottom edge.
    setPosition(0, 108 * s / 2 + 30 * s - h / 2);
    return true;
}

VELKMenu::~VELKMenu() {
    // A replaced bar may be destroyed after its successor was recorded, so a bar clears the
    // pointer only if it is still the current one.
    if (sCurrent == this) sCurrent = nullptr;
}

VELKMenu* VELKMenu::sharedManager() {
    return sCurrent;
}

// Forgets the bar and its button pointers before the nodes go, so sharedManager() and
// buttonAtIndex() answer null from then on, even if the bar itself lives a little longer.
void VELKMenu::removeMenu() {
    if (sCurrent == this) sCurrent = nullptr;
    buttons_.clear();
    menu_ = nullptr;
    removeAllChildren();
    // Last: this may release the bar.
    removeFromParentAndCleanup(true);
}

engine::MenuItemSprite* VELKMenu::buttonAtIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

// The whole name must match, folder included: ButtonPath followed by "btn-sell" gives "SELL", and
// "btn-instant-ads" is not mistaken for "btn-instant".
std::string VELKMenu::getStaticName(const VELKButtonItem* item) {
    if (!item) return "";
    for (const Caption& c : kCaptions)
        if (item->imageName == GlobalConstants::ButtonPath + c.image) return c.caption;
    return "";
}

void VELKMenu::setButtonName(engine::MenuItemSprite* button, const std::string& caption) {
    if (!button) return;
    const std::string text = GameApplication::capitalizeWord(caption);
    // The label is found by its node name, so a second call changes the text instead of stacking
    // another label on the button.
    if (auto* label = dynamic_cast<engine::Label*>(button->getChildByName("lblText"))) {
        label->setString(text);
        return;
    }
    // Sized before the button's scale, which it inherits.
    const engine::Size size = button->getContentSize();
    auto* label = StorePanel::createLabelForGoal(text, 12);
    label->setName("lblText");
    label->setDimensions(size.width, size.height);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Bottom);
    label->setPosition(size.width / 2, size.height / 2 + 2);
    button->addChild(label, 1);
}

void VELKMenu::setButtonName(engine::MenuItemSprite* button, const VELKButtonItem* item) {
    setButtonName(button, getStaticName(item));
}

void VELKMenu::menuCallBack(engine::Ref* sender) {
    // A press without a delegate is dropped. The bar does not own the delegate or clear the
    // pointer, so the delegate must outlive the bar or be reset by its owner.
    if (delegate) delegate->menuCallBack(sender);
}
