#include "island/GameNode.h"

#include <cmath>

#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/Statement.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "island/VELKTiledMap.h"
#include "ui/AlertView.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

GameNode::~GameNode() {
    auto* app = GameApplication::sharedApplication();
    if (app && app->currentGameNode == this) app->currentGameNode = nullptr;
}

GameNode* GameNode::create() {
    return engine::createWith<GameNode>();
}

bool GameNode::init() {
    if (!engine::Layer::init()) return false;
    setName("GameNode");
    const VELKTiledMap* map = VELKTiledMap::sharedManager();
    setContentSize(engine::Size(map->tileWidth * static_cast<float>(map->columns),
                                map->tileHeight * static_cast<float>(map->rows)));
    return true;
}

engine::Scene* GameNode::createScene() {
    auto* scene = engine::Scene::create();
    scene->setName("GameNode");
    auto* layer = GameNode::create();
    auto* view = engine::ScrollView::create(UiMetrics::winSize(), layer);
    view->setName("islandScrollView");
    layer->scrollView = view;
    scene->addChild(view, 1);
    GameApplication* app = GameApplication::sharedApplication();
    if (app) app->currentGameNode = layer;
    GameHud* hud = GameHud::create();
    scene->addChild(hud, 2);
    if (app) app->currentHud = hud;
    engine::log("GameNode: the island world is not built yet; this scene stands in for it");
    return scene;
}

void GameNode::gameScenceLoadCompleted() {
    GameApplication* app = GameApplication::sharedApplication();
    DBUserInfo* user = DBUserInfo::sharedManager();
    const int level = user ? user->levelid : 0;
    GameHud* hud = app ? app->currentHud : nullptr;
    if (hud && !engine::UserDefault::getInstance()->getStringForKey("InAppCollection").empty())
        hud->loadStorePanel(602);
    if (level > 5) Challenge::restoreAllChallenge();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->showMovingScoreBar();
    if (app && hud) {
        if (!app->newLookPending) {
            StartUpPanel* queue = StartUpPanel::sharedManager();
            if (!queue->getParent()) hud->addChild(queue);
        } else {
            app->newLookPending = false;
            AlertView* alert = AlertView::create(
                "New Look!!!",
                "Your game got new look. Your habitat's and " + app->themeWord + " is sent to inventory.",
                this);
            alert->addButtonWithTitle("Go To Inventory");
            alert->alertTag = GameHud::kNewLookAlertTag;
            alert->show();
        }
    }

    int owned = 0;
    if (app && app->UserDatabase) {
        db::Statement count(app->UserDatabase, "SELECT COUNT(*) FROM my_product");
        if (count.stepRow()) owned = count.columnInt(0);
    }
    engine::log("GameNode: player level %d, experience %d, coins %d, gems %d, food %d, objects owned %d",
                level, user ? user->experience : 0, DBResources::amountOfResource(1),
                DBResources::amountOfResource(2), DBResources::amountOfResource(3), owned);
}

void GameNode::setFocusOnPoint(const engine::Vec2& point, float duration, bool force) {
    if (!scrollView) return;
    const engine::Size view = scrollView->getViewSize();
    const engine::Vec2 target(view.width * 0.5f - point.x * getScale(),
                              view.height * 0.5f - point.y * getScale());
    const engine::Vec2 offset = scrollView->getContentOffset();
    const float distance = std::hypot(target.x - offset.x, target.y - offset.y);
    if (distance <= 200 && !force) return;
    const float seconds = duration >= 0 ? duration : distance / 1500;
    engine::log("GameNode: focus on (%g, %g) over %g s", static_cast<double>(point.x),
                static_cast<double>(point.y), static_cast<double>(seconds));
    scrollView->setContentOffsetInDuration(target, seconds);
}

void GameNode::alertViewCallBack(int alertTag, int buttonIndex) {
    GameApplication* app = GameApplication::sharedApplication();
    if (alertTag == GameHud::kNewLookAlertTag && app && app->currentHud) app->currentHud->loadStorePanel(402);
}
