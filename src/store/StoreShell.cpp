#include "store/StoreShell.h"

#include "core/GameApplication.h"
#include "engine/log.h"
#include "island/GameHud.h"
#include "store/InAppPurchasePanel.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char kShellName[] = "MainStorePanel";
constexpr char kTabName[] = "InAppPurchasePanel";

// Hosts the currency tab while the router offers no store shell: the shell's title, its row of
// resources along the top and a close button.
class CurrencyTabFrame : public StorePanel {
  public:
    static CurrencyTabFrame* create() { return engine::createWith<CurrencyTabFrame>(); }
    bool init() override {
        if (!StorePanel::init()) return false;
        setName(kShellName);
        loadTitle("");
        loadCrossButton();
        const float s = UiMetrics::scale();
        const engine::Size win = UiMetrics::winSize();
        const engine::Rect safe = UiMetrics::safeArea();
        for (int type = 1; type <= 3; ++type) {
            engine::Node* amount = StorePanel::createResourceNodeForRessouceBar(type);
            amount->setName("resourceHeader-" + std::to_string(type));
            amount->setPosition(safe.origin.x + (120 + 200 * (type - 1)) * s, win.height - 40 * s);
            addChild(amount, 2);
        }
        return true;
    }
    std::string getTypeName() const override { return kShellName; }
};

GameHud* currentHud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

void refreshAmounts(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (child->getChildByName("lblAmountResource")) StorePanel::updateResourceNode(child);
        refreshAmounts(child);
    }
}

}  // namespace

engine::Node* StoreShell::shell() {
    GameHud* hud = currentHud();
    return hud ? hud->getChildByName(kShellName) : nullptr;
}

void StoreShell::setTitle(const std::string& text) {
    auto* frame = dynamic_cast<StorePanel*>(shell());
    if (!frame) {
        engine::log("StoreShell: no store shell to take the title \"%s\"", text.c_str());
        return;
    }
    frame->loadTitle(text);
}

void StoreShell::updateScoreBar() {
    if (engine::Node* frame = shell()) refreshAmounts(frame);
}

void StoreShell::openCurrencyTab(GameHud* hud) {
    if (!hud) return;
    if (!shell()) hud->loadStorePanel(1);
    engine::Node* frame = shell();
    if (!frame) {
        frame = CurrencyTabFrame::create();
        if (!frame) return;
        hud->addChild(frame, 1);
    }
    // One tab at a time.
    while (engine::Node* old = frame->getChildByName(kTabName))
        old->removeFromParentAndCleanup(true);
    if (InAppPurchasePanel* tab = InAppPurchasePanel::create()) frame->addChild(tab, 5);
}
