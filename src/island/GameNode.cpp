#include "island/GameNode.h"

#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/Statement.h"
#include "engine/log.h"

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
    return true;
}

engine::Scene* GameNode::createScene() {
    auto* scene = engine::Scene::create();
    scene->setName("GameNode");
    auto* layer = GameNode::create();
    scene->addChild(layer);
    if (auto* app = GameApplication::sharedApplication()) app->currentGameNode = layer;
    engine::log("GameNode: the island world is not built yet; this scene stands in for it");
    return scene;
}

void GameNode::gameScenceLoadCompleted() {
    auto* app = GameApplication::sharedApplication();
    int owned = 0;
    if (app && app->UserDatabase) {
        db::Statement count(app->UserDatabase, "SELECT COUNT(*) FROM my_product");
        if (count.stepRow()) owned = count.columnInt(0);
    }
    DBUserInfo* user = DBUserInfo::sharedManager();
    engine::log("GameNode: player level %d, experience %d, coins %d, gems %d, food %d, objects owned %d",
                user ? user->levelid : 0, user ? user->experience : 0, DBResources::amountOfResource(1),
                DBResources::amountOfResource(2), DBResources::amountOfResource(3), owned);
}
