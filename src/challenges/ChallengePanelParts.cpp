#include "challenges/ChallengePanelParts.h"

#include <algorithm>
#include <vector>

#include "challenges/Challenge.h"
#include "challenges/ChallengeGrant.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "island/GameHud.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace ChallengePanelParts {

namespace {

struct WatchedPanel {
    engine::Node* panel;
    const Challenge* challenge;
};

std::vector<WatchedPanel>& watched() {
    static std::vector<WatchedPanel> panels;
    return panels;
}

}  // namespace

void watchPanel(engine::Node* panel, const Challenge* challenge) {
    watched().push_back({panel, challenge});
}

void forgetPanel(const engine::Node* panel) {
    auto& list = watched();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const WatchedPanel& w) { return w.panel == panel; }),
        list.end());
}

void forgetPanelsOf(const Challenge* challenge) {
    auto& list = watched();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const WatchedPanel& w) { return w.challenge == challenge; }),
               list.end());
}

void closePanelsOf(const Challenge* challenge) {
    std::vector<engine::Node*> closing;
    for (const WatchedPanel& w : watched())
        if (w.challenge == challenge) closing.push_back(w.panel);
    for (engine::Node* panel : closing) {
        forgetPanel(panel);
        if (panel->getParent()) {
            engine::log("Challenge: a panel of challenge %d closes with it", challenge->challengeId());
            panel->removeFromParentAndCleanup(true);
        }
    }
}

void showNotice(const std::string& text) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->currentHud) return;
    const engine::Size win = UiMetrics::winSize();
    engine::Label* label = StorePanel::createLabelWithBold(text, 30);
    label->setName("lblChallengeNotice");
    label->setColor(engine::Color3B::YELLOW);
    label->setPosition(win.width / 2, win.height / 2);
    app->currentHud->addChild(label, 100);
    label->runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveBy::create(2, engine::Vec2(0, 250)), 1.5f),
         engine::FadeOut::create(1), engine::RemoveSelf::create()}));
}

void askNurseryFull(AlertViewDelegate* delegate, const std::string& productName) {
    GameApplication* app = GameApplication::sharedApplication();
    const std::string theme = app ? app->themeWord : "";
    AlertView* alert = AlertView::create(
        "Can't Buy?", "Your nursery is Full. Do you want to sent " + productName + " " + theme + "?",
        delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kNurseryFullTag;
    alert->show();
}

std::shared_ptr<DBProduct> rewardProduct(const Challenge* challenge, int componentIndex) {
    if (!challenge || componentIndex < 0 ||
        static_cast<size_t>(componentIndex) >= challenge->components.size())
        return nullptr;
    const int id = db::leadingInt(challenge->components[static_cast<size_t>(componentIndex)]->resource_id);
    std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(id);
    return product && product->productid != 0 ? product : nullptr;
}

void grantReward(Challenge* challenge, int componentIndex, bool toInventory) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !challenge) return;
    app->touchMode = 10;
    app->pendingPlacementList.clear();
    if (std::shared_ptr<DBProduct> product = rewardProduct(challenge, componentIndex))
        app->pendingPlacementList.push_back(std::move(product));
    ChallengeGrant::createChallengeOption(challenge->objectIndex, componentIndex, -1, toInventory);
}

engine::Size scaledSize(const engine::Node* node) {
    if (!node) return engine::Size();
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

engine::Label* boxLabel(const std::string& text, float fontSize, engine::Size box) {
    engine::Label* label = StorePanel::createLabelForGoal(text, fontSize);
    label->enableBold();
    label->setColor(engine::Color3B::WHITE);
    label->setDimensions(box.width, box.height);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    return label;
}

std::string dragonName(const DBProduct* product) {
    GameApplication* app = GameApplication::sharedApplication();
    return (product ? product->name : "") + " " + (app ? app->themeWord : "");
}

}  // namespace ChallengePanelParts
