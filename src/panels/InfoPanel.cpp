/*
 * Builds a small window and, for kind 1, fills it with one dragon's names and icon, read from
 * three parallel lists of the application object. init checks the chosen index against all three
 * lists before it loads any window piece, so loadMyProductInfo can index them directly. The title
 * made in init is reused there: its text changes, and the product name hangs below it.
 */
#include "panels/InfoPanel.h"

#include "battle/DBMyFighter.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/Objects.h"
#include "ui/PanelHooks.h"
#include "ui/UiMetrics.h"

InfoPanel* InfoPanel::create(int kind) {
    return engine::createWith<InfoPanel>(kind);
}

bool InfoPanel::init(int shownKind) {
    if (!initWithSmallWindow()) return false;
    GameApplication* a = GameApplication::sharedApplication();
    kind = shownKind;
    if (kind == 1) {
        // Only the front entry counts. An empty selection gives -1, which the test below refuses.
        dragonIndex = a && !a->infoSelection.empty() ? a->infoSelection.front() : -1;
        if (!a || dragonIndex < 0 || static_cast<size_t>(dragonIndex) >= a->dragonProducts.size() ||
            static_cast<size_t>(dragonIndex) >= a->dragonProductInfos.size() ||
            static_cast<size_t>(dragonIndex) >= a->dragonFighters.size()) {
            engine::log("InfoPanel: no dragon is chosen");
            return false;
        }
    }
    setName(kName);
    if (a) a->currentPanelName = kName;
    PanelHooks::updateUserInfo(kName);
    const float s = UiMetrics::scale();
    // A small window: the background keeps its own size at the window's centre.
    loadSmallBackground("Images/Store/bg-store-small.png");
    const engine::Size win = UiMetrics::winSize();
    const engine::Size b(background->getContentSize().width * s, background->getContentSize().height * s);
    loadCrossButton();
    crossButton->setName("btnCross");
    // Half the background less half the button puts the two edges together, and 5s more moves the
    // button inwards. A background 400 wide and a button 40 wide at s = 1 give x = 200 - 20 - 5 =
    // 175.
    const engine::Size c(crossButton->getContentSize().width * crossButton->getScaleX(),
                         crossButton->getContentSize().height * crossButton->getScaleY());
    // The close button's menu is centred on the window, as the background is.
    crossButton->setPosition(b.width / 2 - c.width / 2 - 5 * s, b.height / 2 - c.height / 2 - 5 * s);
    loadTitle("Info Panel");
    if (titleLabel) {
        const float h = titleLabel->getContentSize().height * titleLabel->getScaleY();
        titleLabel->setPosition(getContentSize().width / 2, win.height / 2 + b.height / 2 - h / 2);
    }
    // Runs last because it rewrites the title label and measures from its position.
    if (kind == 1) loadMyProductInfo();
    return true;
}

void InfoPanel::loadMyProductInfo() {
    GameApplication* a = GameApplication::sharedApplication();
    if (!a || dragonIndex < 0) return;
    const float s = UiMetrics::scale();
    const DBMyProduct* row = a->dragonProducts[static_cast<size_t>(dragonIndex)].get();
    const DBProduct* product = a->dragonProductInfos[static_cast<size_t>(dragonIndex)].get();
    const DBMyFighter* fighter = a->dragonFighters[static_cast<size_t>(dragonIndex)].get();
    if (titleLabel) {
        // A missing fighter row empties the title; "Info Panel" does not stay.
        titleLabel->setString(fighter ? fighter->fighter_name : "");
        titleLabel->setTextColor(engine::Color4B::BLACK);
    }
    auto* facts = engine::Node::create();
    facts->setName("nodeInfo");
    addChild(facts, 1);
    const float bw = background ? background->getContentSize().width * background->getScaleX() : 0;
    engine::Label* name = createLabel(product ? product->name : "", 20 * s);
    name->setName("lblProductName");
    // Leaves 100s free on each side of the background for a centred name.
    name->setDimensions(bw - 200 * s, 74 * s);
    name->setTextColor(engine::Color4B::BLACK);
    name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name->setPosition(getContentSize().width / 2, titleLabel ? titleLabel->getPositionY() - 35 * s : 0);
    facts->addChild(name);
    auto* icon = engine::Sprite::create(Objects::getIconName(product, row));
    icon->setName("imgIcon");
    icon->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    facts->addChild(icon);
}
