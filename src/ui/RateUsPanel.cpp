#include "ui/RateUsPanel.h"

#include "bridges/config/Config.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/application.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "ui/PanelHooks.h"
#include "ui/UiMetrics.h"

const char* const RateUsPanel::kMessage = "   Write a review\n  to help us make\nthis game better";

RateUsPanel* RateUsPanel::create() {
    return engine::createWith<RateUsPanel>();
}

RateUsPanel* RateUsPanel::sharedManager() {
    static RateUsPanel* kept = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("RateUsPanel", [] {
            if (kept) kept->release();
            kept = nullptr;
        });
    }
    if (!kept) {
        kept = create();
        if (kept) kept->retain();
    }
    return kept;
}

bool RateUsPanel::init() {
    if (!initWithSmallWindow()) return false;
    setName("RateUsPanel");
    if (GameApplication* app = GameApplication::sharedApplication()) app->currentPanelName = "RateUsPanel";
    PanelHooks::updateUserInfo("RateUsPanel");
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    loadSmallBackground(GlobalConstants::StorePath + "RateUsPanel/bg_rate_us.png");

    engine::Label* message = createBattleLabel(kMessage, 32 * s);
    message->setName("lblMessage");
    const engine::Size bg = background->getContentSize();
    message->setDimensions(bg.width * background->getScaleX(), bg.height * background->getScaleY());
    message->setTextColor(engine::Color4B::WHITE);
    message->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    message->setPosition(size.width / 2, size.height / 2 + 80 * s);
    addChild(message);

    auto* rate = createButton(GlobalConstants::StorePath + "RateUsPanel/btn-rate-it.png");
    rate->setName("btnRateIt");
    rate->setTag(kRateTag);
    auto* later = createButton(GlobalConstants::StorePath + "RateUsPanel/btn-maybe-later.png");
    later->setName("btnMaybeLater");
    later->setTag(kLaterTag);
    for (auto* button : {rate, later}) {
        button->setScale(s);
        button->setCallback([this](engine::Ref* sender) { rateUsCallBack(sender); });
    }
    auto* menu = engine::Menu::create(rate, later);
    menu->setName("menuRate");
    menu->alignItemsHorizontallyWithPadding(30 * s);
    menu->setPosition(size.width / 2, size.height / 2 - 105 * s);
    addChild(menu, 1);
    return true;
}

void RateUsPanel::rateUsCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == kRateTag) {
        loadLeaderBoard();
        removeFromParentAndCleanup(true);
    } else if (tag == kLaterTag) {
        removeFromParentAndCleanup(true);
    }
}

std::string RateUsPanel::storePageAddress() {
    return "market://details?id=" + Config::sharedManager()->applicationId;
}

void RateUsPanel::loadLeaderBoard() {
    engine::Application::getInstance()->openURL(storePageAddress());
}
