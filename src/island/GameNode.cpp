/*
 * Builds the island layer and the scene around it, then runs the island: periodic ticks, catch-up
 * after time in the background, touches, camera moves and the quit question. IslandSceneBuild
 * drives the work in a fixed order: background, owned objects in batches, timers and scroll view,
 * HUD, goals. The object lists, the tiled map and the pointers to the current layer and HUD are
 * shared beyond one layer, so a new layer first clears what the last one left. Touch handling
 * follows the application's touch mode, which decides whether a touch deselects, holds the scroll
 * still or places the ghost.
 */
#include "island/GameNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>

#include "bridges/LocalNotificationManager.h"
#include "bridges/ads/VideoAdsManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBUserInfo.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "farm/BreedLab.h"
#include "farm/Farm.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/Decor.h"
#include "island/GameHud.h"
#include "island/GameNodeHooks.h"
#include "island/Landmarks.h"
#include "island/Objects.h"
#include "island/Others.h"
#include "island/OuterDecor.h"
#include "island/Product.h"
#include "island/StartUpPanel.h"
#include "island/VELKTiledMap.h"
#include "store/InAppPanels.h"
#include "ui/AlertView.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The types the tick steps, in its order; decorations (8) and challenge objects stay out.
constexpr int kTickOrder[] = {0, 2, 1, 3, 5, 9, 11, 12, 2002, 13};
// The types the layer removes when it clears the island.
constexpr int kRemoveOrder[] = {0, 2, 1, 3, 5, 9, 8, 11, 12, 2002, 13};

// The tile the camera is centred on when the scene opens. Variants 1 and 5, and a missing
// application (taken as variant 0), get the last answer.
engine::Vec2 startTile(int variant) {
    if (variant == 2 || variant == 3) return engine::Vec2(187, 175);
    if (variant == 4) return engine::Vec2(233, 237);
    return engine::Vec2(133, 131);
}

// The placing road asks the layer for the live object of a new decoration, production building or
// other object; a farm, nursery or breeding lab goes on to the answer given before, when there is
// one.
std::function<Objects*(int, int)>& answerBefore() {
    // One function shared by all layers of the run; it stays empty until answerPlacedObjects
    // stores the hook it replaces.
    static std::function<Objects*(int, int)> before;
    return before;
}

// Chooses the class by main category, and any category not named here becomes an Others. The
// result can be null for 1, 11 and 12, when no earlier answer exists or that answer gives none.
Objects* createPlacedObject(int mainCategory, int index) {
    switch (mainCategory) {
        case 2:
            return Product::create(index);
        case 8:
            return Decor::create(index);
        case 13:
            // A special building granted later (the tower) is the same door as those of a new
            // island: tapped, it opens its feature at once, not only from the next start.
            return SpecialObjects::create(index);
        case 1:
        case 11:
        case 12:
            if (answerBefore()) return answerBefore()(mainCategory, index);
            engine::log("GameNode: no live object of main category %d yet", mainCategory);
            return nullptr;
        default:
            return Others::create(index);
    }
}

// Puts createPlacedObject in the shared hook and keeps the former hook as the fallback. It runs
// for every layer built, so it must be harmless to repeat.
void answerPlacedObjects() {
    using Answer = Objects* (*)(int, int);
    GameNodeHooks& hooks = GameNodeHooks::shared();
    const Answer* current = hooks.createObject.target<Answer>();
    // Without this check a second island would store createPlacedObject as its own fallback, and a
    // farm, nursery or breeding lab would then make it call itself without end.
    if (current && *current == &createPlacedObject) return;
    answerBefore() = hooks.createObject;
    hooks.createObject = &createPlacedObject;
}

}  // namespace

// Clears the shared pointer only while it still names this layer; a newer layer may already have
// taken the place, and its pointer must survive.
GameNode::~GameNode() {
    if (app() && app()->currentGameNode == this) app()->currentGameNode = nullptr;
}

GameNode* GameNode::create() {
    return engine::createWith<GameNode>();
}

// The whole build in one call: the same three steps as the build in parts, with a budget so large
// that the objects are not split by count.
bool GameNode::init() {
    if (!init(InParts{})) return false;
    while (!buildObjects(SIZE_MAX)) {
    }
    finishInit();
    return true;
}

// The first step of a build in parts. A layer that has been through this alone has no objects, no
// touch input and no reminders; buildObjects must be called until it returns true, then finishInit
// once.
bool GameNode::init(InParts) {
    if (!engine::Layer::init()) return false;
    setName("GameNode");
    engine::log("Gamenode--------------------------1");
    VideoAdsManager::sharedManager();
    engine::log("Gamenode--------------------------2");
    engine::AudioEngine::getInstance()->playBackgroundMusic("Sound/background-music-1.wav", true);
    breedPending = todaysOfferPending = todaysOfferFreePending = campaignOfferPending = false;
    fromInventory = freeProductPending = adsPackChestPending = jigsawPending = challengePending = false;
    touchMoved = false;
    // The tick runs once a second and only in view mode 1; in other modes the progress bars are
    // not stepped from here.
    GameApplication* a = app();
    if (a && a->viewMode == 1)
        schedule([this](float dt) { updateProgressBar(dt); }, 1.0f, "updateProgressBar");
    // Clearing must come before the background is set up: it also drops the shared tiled map, so
    // in the other order the new map would be thrown away.
    removeTankAllObject();
    setUpBackGround();
    return true;
}

// Makes up to about budget objects and returns true when all kinds are done. objectKind_ and
// objectsMade_ remember the place between calls. With 6 others, 7 production buildings and a
// budget of 10, the first call makes all 6 others and 4 buildings and returns false; the next
// resumes at building 4. Without an application there is nothing to make, and it returns true at
// once.
bool GameNode::buildObjects(size_t budget) {
    GameApplication* a = app();
    // Owned objects are made type by type (0, 2, 1, 3, 5, 9, 8, 11, 12, 13) as each kind of object
    // comes into the game; a kind not in it yet leaves its records unshown. Each kind's list is
    // read again for every object, as an object may grow the lists it is made from.
    const auto place = [this](Objects* object) {
        // A null object is skipped, yet its index and its share of the budget are still used up,
        // so a record that cannot be made is not tried again and cannot stall the build.
        if (!object) return;
        addChild(object);
        object->setObjectZOrder();
    };
    // The objects of one list, made and placed from where the last part stopped.
    const auto each = [&](const auto& list, auto create) {
        for (; budget > 0 && objectsMade_ < list.size(); ++objectsMade_, --budget)
            place(create(static_cast<int>(objectsMade_)));
        // Tested after the loop so that a list finished on the last unit of budget counts as done,
        // and the next call starts with the next kind.
        return objectsMade_ >= list.size();
    };
    while (a && budget > 0 && objectKind_ < kObjectKinds) {
        bool kindDone = true;
        switch (objectKind_) {
            case 0:
                kindDone = each(a->otherProductInfos, [](int i) { return Others::create(i); });
                break;
            case 1:
                kindDone = each(a->productionProductInfos, [](int i) { return Product::create(i); });
                break;
            case 2:
                Farm::createAll(this);
                // Farms are made all at once, so this kind can overrun the budget. The subtraction
                // is capped at what is left because the budget is unsigned and would otherwise
                // wrap round to a huge number.
                budget -= std::min(budget, a->farmProducts.size());
                break;
            case 3: {
                const size_t before = objectsMade_;
                kindDone = Habitat::createSome(this, objectsMade_, budget);
                // Only the habitats made in this call are charged, hence the count taken before.
                // Resumed at 20 and finished at 26 with a budget of 10, 4 remain for the next
                // kind.
                budget = kindDone ? budget - std::min(budget, objectsMade_ - before) : 0;
                break;
            }
            case 4:
                kindDone = each(a->obstacleProducts, [](int i) { return OuterDecor::create(i); });
                break;
            case 5:
                kindDone = each(a->decorProductInfos, [](int i) { return Decor::create(i); });
                break;
            case 6:
                Nursery::createAll(this);
                break;
            case 7:
                BreedLab::createAll(this);
                break;
            default:
                SpecialObjects::createAll(this);
                break;
        }
        // Leaves objectKind_ and objectsMade_ as they are, so the next call goes on inside the
        // same kind.
        if (!kindDone) break;
        ++objectKind_;
        objectsMade_ = 0;
    }
    return !a || objectKind_ >= kObjectKinds;
}

// To be called once, after the last object is made: it installs the hook for newly placed objects,
// starts the two delayed steps, applies the saved volumes and sets the reminders. Touch input
// begins only with the first delayed step, 0.2 seconds later.
void GameNode::finishInit() {
    answerPlacedObjects();
    scheduleOnce([this](float dt) { callAfterTime(dt); }, 0.2f, "callAfterTime");
    scheduleOnce([this](float dt) { callAfterTimeForAds(dt); }, 1.2f, "callAfterTimeForAds");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(settings->getFloatForKey("BgVolume", 0));
    engine::AudioEngine::getInstance()->setEffectsVolume(settings->getFloatForKey("EffectsVolume", 0));
    LocalNotificationManager* notes = LocalNotificationManager::sharedManager();
    notes->setFridaySatDayNotification();
    // The delays are one, two and three days in seconds, counted from this start of the island.
    const struct {
        int id;
        int delay;
    } reminders[] = {{2003, 86400}, {2004, 172800}, {2005, 259200}};
    for (const auto& r : reminders)
        notes->addNewNotification(r.id, r.delay, LocalNotificationManager::kTitle,
                                  LocalNotificationManager::kMessage,
                                  LocalNotificationManager::loadingBackground(), false);
}

std::string GameNode::stagePictureName(int n, int month, int day) {
    const std::string name = "stage-island-" + std::to_string(n) + ".png";
    const bool snowSeason = (month == 12 && day >= 14) || (month == 1 && day <= 14);
    // The seasonal picture is used only if its file exists, so the snow set may be incomplete: a
    // missing picture falls back to the ordinary one of the same number.
    if (snowSeason && engine::FileUtils::getInstance()->isFileExist("Images/Stage/Snow/" + name))
        return "Images/Stage/Snow/" + name;
    return "Images/Stage/" + name;
}

void GameNode::setUpBackGround() {
    tiledMap = VELKTiledMap::sharedManager();
    // The map is one shared node, and a node can have only one parent, so it is added only when it
    // hangs nowhere.
    if (!tiledMap->getParent()) addChild(tiledMap);
    const float s = UiMetrics::scale();
    const engine::Size map(tiledMap->tileWidth * static_cast<float>(tiledMap->columns),
                           tiledMap->tileHeight * static_cast<float>(tiledMap->rows));
    setContentSize(engine::Size(map.width, map.height + 200 * s));
    tiledMap->setIsLandExpansion();
    tiledMap->setGreenWithFill(false);
    const int variant = app() ? app()->appVariant : 0;
    const struct tm* now = GameApplication::getCurrentDateAndTime();
    const int month = now ? now->tm_mon : 0;
    const int day = now ? now->tm_mday : 0;
    // Eight pictures in two rows of four, 1 to 4 above and 5 to 8 below, placed by their centres.
    // Picture 6 has i = 5, so column 1: its x is 1.5 widths, and in variants 1 and 5 its y is half
    // a height. Other variants sit 90 scaled units lower.
    for (int n = 1; n <= 8; ++n) {
        const int i = n - 1;
        auto* picture = engine::Sprite::create(stagePictureName(n, month, day));
        picture->setName("stage-island-" + std::to_string(n));
        picture->setScale(2 * s);
        const float w = picture->getContentSize().width * 2 * s;
        const float h = picture->getContentSize().height * 2 * s;
        float y = variant == 1 || variant == 5 ? h / 2 : h / 2 - 90 * s;
        if (n <= 4) y += h;
        picture->setPosition(static_cast<float>(i % 4) * w + w / 2, y);
        addChild(picture, -10);
    }
    // The size left here is the one the scroll view takes over as its content size, so it sets how
    // far the island can be scrolled.
    if (variant == 1)
        setContentSize(engine::Size(map.width - 250 * s, map.height - 100 * s));
    else
        setContentSize(map);
}

// Empties the shared tiled map and object lists, both for a new layer and for one that is leaving.
// Types without a list are passed over.
void GameNode::removeTankAllObject() {
    VELKTiledMap::removeTiledMap();
    tiledMap = nullptr;
    for (int type : kRemoveOrder) {
        std::vector<Objects*>* list = Objects::objectListForType(type);
        if (!list) continue;
        // The loop walks a copy, and the list is emptied first, so an object that touches its
        // type's list while being removed cannot upset the walk.
        const std::vector<Objects*> objects = *list;
        list->clear();
        for (Objects* object : objects)
            if (object && object->getParent()) object->removeFromParentAndCleanup(true);
    }
}

// Takes the island down from the inside out: objects and map, then the HUD, which is the scene's
// child and would not go with the layer, then the timers. The base call comes last because it may
// free this layer, after which no member may be used.
void GameNode::removeFromParentAndCleanup(bool cleanup) {
    removeTankAllObject();
    GameApplication* a = app();
    if (a && a->currentHud) {
        a->currentHud->removeFromParentAndCleanup(true);
        a->currentHud = nullptr;
    }
    unscheduleAllCallbacks();
    if (a && a->currentGameNode == this) a->currentGameNode = nullptr;
    engine::Layer::removeFromParentAndCleanup(cleanup);
}

// Builds the whole scene in one go, for callers that do not spread the work over frames.
engine::Scene* GameNode::createScene() {
    IslandSceneBuild build(SIZE_MAX);
    while (!build.buildNextPart()) {
    }
    return build.scene();
}

GameNode* GameNode::createInParts() {
    return engine::createWith<GameNode>(InParts{});
}

// At least one object per part: with a budget of 0, buildObjects would make nothing and return
// false for ever, and the build would never end.
IslandSceneBuild::IslandSceneBuild(size_t objectsPerPart)
    : objectsPerPart_(std::max<size_t>(objectsPerPart, 1)) {}

// Lets go of what the build still holds. A build dropped midway frees its layer here; after the
// hand-over to the scroll view layer_ is null, so it is not released twice.
IslandSceneBuild::~IslandSceneBuild() {
    if (layer_) layer_->release();
    if (scene_) scene_->release();
}

// Does one frame's share and returns true once all is built; further calls change nothing. A small
// island takes three calls: background with all objects, then layer with HUD, then goals. A larger
// one adds a call for each further batch of objects.
bool IslandSceneBuild::buildNextPart() {
    if (part_ == Part::Done) return true;
    // The island's objects, the HUD and the goals ask for the main category of the same few
    // categories hundreds of times; the catalogue does not change while a part is built.
    DBCategories::MainCategoryMemo categories;
    GameApplication* a = app();
    // The background and the layer's timers are light: each part goes on with the next one.
    for (Part built = part_;; built = part_) {
        buildPart(a);
        if (part_ == Part::Done || (built != Part::Background && built != Part::Layer)) break;
    }
    return part_ == Part::Done;
}

void IslandSceneBuild::buildPart(GameApplication* a) {
    switch (part_) {
        case Part::Background: {
            scene_ = engine::Scene::create();
            // Held from one frame to the next until the build ends; nothing else owns it meanwhile.
            scene_->retain();
            scene_->setName("GameNode");
            const engine::Size win = UiMetrics::winSize();
            auto* sky =
                engine::LayerColor::create(engine::Color4B(135, 206, 250, 255), win.width, win.height);
            sky->setName("sky");
            scene_->addChild(sky, 0);
            auto* background = engine::Sprite::create("Images/Stage/stage-background-1.png");
            background->setName("background");
            // A picture without a size keeps its own scale, which avoids a division by zero.
            const engine::Size picture = background->getContentSize();
            if (picture.width > 0 && picture.height > 0)
                background->setScale(win.width / picture.width, win.height / picture.height);
            background->setPosition(win.width / 2, win.height / 2);
            scene_->addChild(background, 0);
            layer_ = GameNode::createInParts();
            // The layer is the scene's once the scroll view holds it; until then the build does.
            if (layer_) layer_->retain();
            // Without a layer the build skips straight to the HUD, so the two parts that use
            // layer_ never meet a null pointer.
            part_ = layer_ ? Part::Objects : Part::Hud;
            if (!layer_)
                engine::log("GameNode: the island layer could not be built; the scene shows no island");
            break;
        }
        case Part::Objects:
            if (layer_->buildObjects(objectsPerPart_)) part_ = Part::Layer;
            break;
        case Part::Layer: {
            layer_->finishInit();
            // Set before the HUD and the goals are made, so that both can already find the current
            // layer.
            if (a) a->currentGameNode = layer_;
            auto* view =
                engine::ScrollView::create(engine::Director::getInstance()->getVisibleSize(), layer_);
            view->setName("islandScrollView");
            view->setContentSize(layer_->getContentSize());
            view->setTouchEnabled(true);
            view->setDelegate(layer_);
            view->setMinScale(0.5f);
            view->setMaxScale(1.5f);
            layer_->scrollView = view;
            const engine::Vec2 p =
                VELKTiledMap::sharedManager()->positionForTileLocation(startTile(a ? a->appVariant : 0));
            const engine::Size visible = view->getViewSize();
            const float s = layer_->getScale();
            // The offset moves the content so that the start tile lands in the middle of the view.
            // In a view 1000 wide, a tile at x 1800 with scale 1 gives 500 - 1800 = -1300, which
            // shows it at 500.
            view->setContentOffset(
                engine::Vec2(visible.width * 0.5f - p.x * s, visible.height * 0.5f - p.y * s));
            scene_->addChild(view, 0);
            // The build's hold may end only now, when the scroll view holds the layer and the
            // scene holds the view.
            layer_->release();
            layer_ = nullptr;
            part_ = Part::Hud;
            break;
        }
        case Part::Hud: {
            hud_ = GameHud::create();
            if (a) a->currentHud = hud_;
            scene_->addChild(hud_, 2);
            InAppPanels::registerAll();
            part_ = Part::Goals;
            break;
        }
        // Goals start last, once the current HUD is set and the purchase panels are registered, so
        // a goal may count on both.
        case Part::Goals:
            if (hud_) hud_->startGoal();
            part_ = Part::Done;
            break;
        case Part::Done:
            break;
    }
}

// What waits for a loaded island: panel 602 when the InAppCollection setting holds text,
// challenges from level 6 up (no user counts as level 0), the moving score bar, and then either
// the start-up queue or the new-look notice.
void GameNode::gameScenceLoadCompleted() {
    GameApplication* a = app();
    DBUserInfo* user = DBUserInfo::sharedManager();
    const int level = user ? user->levelid : 0;
    GameHud* hud = a ? a->currentHud : nullptr;
    if (hud && !engine::UserDefault::getInstance()->getStringForKey("InAppCollection").empty())
        hud->loadStorePanel(602);
    if (level > 5) Challenge::restoreAllChallenge();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->showMovingScoreBar();
    if (a && hud) {
        if (!a->newLookPending) {
            StartUpPanel* queue = StartUpPanel::sharedManager();
            if (queue && !queue->getParent()) hud->addChild(queue);
        } else {
            // Cleared as the notice is made, so it shows once. This load gets no start-up queue
            // from here; the next one does.
            a->newLookPending = false;
            AlertView* alert = AlertView::create(
                "New Look!!!",
                "Your game got new look. Your habitat's and " + a->themeWord + " is sent to inventory.",
                this);
            alert->addButtonWithTitle("Go To Inventory");
            alert->alertTag = GameHud::kNewLookAlertTag;
            alert->show();
        }
    }
}

// Steps the objects type by type. The size is read again on each turn, since a step may change the
// list it is called from. Type 3 gets a coin tick after its progress step.
void GameNode::updateProgressBar(float) {
    for (int type : kTickOrder) {
        std::vector<Objects*>* list = Objects::objectListForType(type);
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i)
            if (Objects* object = (*list)[i]) {
                object->updateProgressBarSchudle();
                if (type == 3) object->subClassFunction(ObjectProtocolCode::HabitatCoinTick);
            }
    }
}

// Opens the island to touches, and reports a current tutorial goal of type 43 as met, since it
// asks for nothing beyond reaching this point.
void GameNode::callAfterTime(float) {
    setTouchEnable();
    Goal* goal = Goal::sharedManager();
    if (goal && goal->currentTutorialGoal() && goal->currentTutorialGoal()->goal_type == 43)
        Goal::checkGoalCompletion(43, "0", 1);
}

void GameNode::didEnterBackground() {
    backgroundTime_ = GameApplication::getTime();
}

// Steps the objects by the seconds spent away: gone at 1000 and back at 1600, each is advanced by
// 600. The stamp is cleared first, so a second call without a new departure does nothing, and a
// clock set back gives no advance.
void GameNode::willEnterForeground() {
    if (backgroundTime_ == 0) return;
    const int64_t away = GameApplication::getTime() - backgroundTime_;
    backgroundTime_ = 0;
    if (away <= 0) return;
    for (int type : kTickOrder) {
        std::vector<Objects*>* list = Objects::objectListForType(type);
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i)
            if (Objects* object = (*list)[i]) object->advanceProgressBar(static_cast<int>(away));
    }
}

// ---- input and camera

void GameNode::setTouchEnable() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so other listeners can still receive the touches this layer
    // takes.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

bool GameNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    GameApplication* a = app();
    if (!a) return false;
    Goal* goal = Goal::sharedManager();
    // While tutorial goals remain, the layer takes a touch only in mode 3 and only for a buying
    // goal or one of type 31. Returning false also means that no move or end follows for that
    // touch.
    if (goal && !goal->tutorialGoals.empty()) {
        const DBGoals* first = goal->currentTutorialGoal();
        const bool placing = first && (Goal::isGoalBuyProductType(first) || first->goal_type == 31);
        if (!placing || a->touchMode != 3) return false;
    }
    // A touch on bare island in mode 1 drops the selection. The deselect call goes out while the
    // ids are still listed; the emptied list then makes onTouchEnded reset the score bar.
    if (!a->objectTouchTaken && a->touchMode == 1) {
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        a->selectedObjectIds.clear();
    } else if (a->touchMode == 7 && a->objectTouchTaken) {
        stopScrolling();
    } else if (a->touchMode == 3) {
        // The ghost is taken by its picture where the finger is on its footprint or on a visible
        // pixel; elsewhere the touch scrolls the island.
        touchMoved = false;
        touchOnGhost = false;
        const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(touch->getLocation());
        if (ghostSprite && Objects::checkSpriteTouch(ghostSprite, touch->getLocation()) &&
            (isTiledTouched(tile) ||
             Objects::detect_alpha(ghostSprite, touch->getLocation(), ghostImageName))) {
            touchOnGhost = true;
            stopScrolling();
        }
    }
    return true;
}

void GameNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    GameApplication* a = app();
    if (!a || a->touchMode != 3) return;
    const engine::Vec2 step = touch->getLocation() - touch->getPreviousLocation();
    // A step shorter than one scaled unit is ignored, so a slightly trembling finger still counts
    // as a tap. The step is measured from the previous touch event, not from where the touch
    // began.
    if (std::hypot(step.x, step.y) < UiMetrics::scale()) return;
    // Set even when the finger is not on the ghost, so that scrolling the island during placing
    // does not confirm the place.
    touchMoved = true;
    if (!touchOnGhost || !ghostNode) return;
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Vec2 tile = map->tilePosFromLocation(touch->getLocation());
    // The ghost follows the finger onto blocked tiles too; the check below only chooses how it is
    // shown. Its depth is renewed on valid tiles, as it depends on where the ghost stands.
    ghostTile = tile;
    ghostNode->setPosition(map->positionForTileLocation(tile));
    if (isPlaceValid(ghostTile, ghostSize)) {
        if (ghostSprite) ghostSprite->setColor(ghostColor);
        reorderChild(ghostNode, ghostDepth());
        setUnderSpriteGreen();
    } else {
        setCreateRedObject();
    }
}

void GameNode::onTouchEnded(engine::Touch*, engine::Event*) {
    GameApplication* a = app();
    // isDragging here means that stopScrolling held the view during this touch; scrolling must be
    // given back when the finger lifts.
    if (isDragging) startScrolling();
    // A plain tap confirms the ghost's place; a drag never does.
    if (a && a->touchMode == 3 && !touchMoved && ghostTile.x != -1 && ghostTile.y != -1) {
        createObject();
        resetMove();
    }
    if (a && a->touchMode == 1 && a->selectedObjectIds.empty() && a->currentHud)
        a->currentHud->resetScoreBar();
    if (a) a->objectTouchTaken = false;
    touchMoved = false;
    touchOnGhost = false;
}

void GameNode::onTouchCancelled(engine::Touch*, engine::Event*) {}

// Back works as a switch: it asks whether to quit, and pressed again while the question hangs on
// the HUD, it takes the question away. YES is added first and so is button 0, the one
// alertViewCallBack ends the game on.
void GameNode::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    if (quitAlert && hud && quitAlert->getParent() == hud) {
        quitAlert->removeFromParentAndCleanup(true);
        quitAlert = nullptr;
        return;
    }
    quitAlert = AlertView::create("Exit!!!", "Do you want to quit this game?", this);
    quitAlert->addButtonWithTitle("YES");
    quitAlert->addButtonWithTitle("NO");
    quitAlert->alertTag = kQuitAlertTag;
    quitAlert->show();
}

// Scrolls until the point, given in the layer's own coordinates, is in the middle of the view.
// Moves of 200 or less are skipped unless forced, to spare the player small jerks.
void GameNode::setFocusOnPoint(const engine::Vec2& point, float duration, bool force) {
    if (!scrollView) return;
    const engine::Size view = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 target(view.width * 0.5f - point.x * getScale(),
                              view.height * 0.5f - point.y * getScale());
    const engine::Vec2 offset = scrollView->getContentOffset();
    const float distance = std::hypot(target.x - offset.x, target.y - offset.y);
    if (distance <= 200 && !force) return;
    // A negative duration asks for a steady speed of 1500 per second: a distance of 3000 takes 2
    // seconds.
    const float seconds = duration >= 0 ? duration : distance / 1500;
    engine::log("GameNode: focus on (%g, %g) over %g s", static_cast<double>(point.x),
                static_cast<double>(point.y), static_cast<double>(seconds));
    scrollView->setContentOffsetInDuration(target, seconds);
}

void GameNode::setScaleWithAnimation(float scale, float duration) {
    if (scrollView) scrollView->setZoomScaleInDuration(scale, duration);
}

// The flag records that the view was paused, which is how onTouchEnded knows to resume it.
void GameNode::stopScrolling() {
    isDragging = true;
    if (scrollView) scrollView->pause();
}

void GameNode::startScrolling() {
    if (scrollView) {
        if (isDragging) scrollView->pause();
        scrollView->resume();
    }
    isDragging = false;
}

// Answers the alerts that name this layer as their delegate. For the new-look notice the button is
// not looked at: any answer opens panel 402. Quitting needs button 0, so NO just leaves the game
// running.
void GameNode::alertViewCallBack(int alertTag, int buttonIndex) {
    GameApplication* a = app();
    if ((alertTag == 1 || alertTag == GameHud::kNewLookAlertTag) && a && a->currentHud)
        a->currentHud->loadStorePanel(402);
    if (alertTag == kQuitAlertTag && buttonIndex == 0) engine::Director::getInstance()->end();
}
