/*
 * Runs two loads side by side, the game data on a background thread and a chain of images, while
 * two timers change the tip and fill the bar. Each load, and the full bar, sets its own flag and
 * then calls callGameNodeLoadComplete, which posts a check to the engine thread. The check that
 * finds all three flags set starts the island build, one part a frame, and the finished island
 * replaces this scene. Posted work finds the scene through sIntro instead of a captured pointer,
 * since the scene may be gone by the time it runs.
 */
#include "core/IntroScene.h"

#include <algorithm>

#include "bridges/LocalNotificationManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "engine/threading.h"
#include "island/GameNode.h"
#include "ui/StorePanel.h"

namespace {
IntroScene* sIntro = nullptr;
// Lets updateAdvice stop the running fill before it starts the next, so that two actions never
// drive the bar's percentage at once.
constexpr int kProgressActionTag = 1105;

// Both tip lists need at least ten entries: once every tip has been shown, getStrAdviceForIndex
// draws an index from 0 to 9 without looking at the size.
const std::vector<std::string> kMonsterTips = {
    "Water beats Fire",
    "Fire beats Earth",
    "Baby monsters transform at level 4",
    "Level up monsters and make 'em strong",
    "Upgrade your habitat to earn more coins",
    "Take your monsters to battle and collect rewards",
    "Experiment in the breed cave and get a new monster.",
    "Some monsters can adapt to more than one habitat.",
    "Produce food in the farm to level up.",
    "Tap your monsters, make 'em roar!",
};
const std::vector<std::string> kDragonTips = {
    "Water beats Fire",
    "Fire beats Earth",
    "Baby dragons transform at level 4",
    "Level up dragons and make 'em strong",
    "Upgrade your habitat to earn more coins",
    "Take your dragons to battle and collect rewards",
    "Experiment in the breed cave and get a new dragon.",
    "Some dragons can adapt to more than one habitat.",
    "Produce food in the farm to level up.",
    "Tap your dragons, make 'em roar!",
};

// Takes a random entry out of the list.
std::string takeRandom(std::vector<std::string>& list) {
    // The list must not be empty, as the remainder would divide by zero; both callers test for
    // that first. Erasing the entry keeps it from coming up again until the list has run out.
    size_t i = engine::arc4random() % list.size();
    std::string s = list[i];
    list.erase(list.begin() + static_cast<long>(i));
    return s;
}
}  // namespace

IntroScene::IntroScene() = default;

IntroScene::~IntroScene() {
    // Cleared only if it still points here, so the end of an older scene does not unregister a
    // newer one.
    if (sIntro == this) sIntro = nullptr;
}

engine::Scene* IntroScene::createScene() {
    auto* scene = engine::Scene::create();
    scene->setName("IntroScene");
    engine::Size win = engine::Director::getInstance()->getWinSize();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, win.height));
    if (auto* intro = IntroScene::create()) scene->addChild(intro);
    return scene;
}

IntroScene* IntroScene::create() {
    return engine::createWith<IntroScene>();
}

IntroScene* IntroScene::sharedManager() {
    return sIntro;
}

void IntroScene::removeFromParentAndCleanup(bool cleanup) {
    engine::Node::removeFromParentAndCleanup(cleanup);
}
void IntroScene::onEnter() {
    engine::Node::onEnter();
}
void IntroScene::onExit() {
    engine::Node::onExit();
}

const std::vector<std::string>& IntroScene::allTips() const {
    auto* app = GameApplication::sharedApplication();
    // Without an application object the variant counts as 1, which gives the dragon tips.
    int variant = app ? app->appVariant : 1;
    return variant == 2 || variant == 3 ? kMonsterTips : kDragonTips;
}

bool IntroScene::init() {
    if (!engine::Node::init()) return false;
    // Registered before the loads are scheduled, because their posted checks do nothing when
    // sharedManager() returns null.
    sIntro = this;
    winSize = engine::Director::getInstance()->getWinSize();
    backgrounds_ = {GlobalConstants::StageIntroScenePath + "bg-intro-scene-" + "1" + ".jpg"};
    // A copy, since takeRandom empties the list it draws from and the shared tips must stay whole.
    tips_ = allTips();
    loadIntroScene();
    loadProgressBar();
    schedule([this](float dt) { updateIntroScene(dt); }, 1.0f, "updateIntroScene");
    schedule([this](float dt) { updateAdvice(dt); }, 1.55f, "updateAdvice");
    scheduleOnce([this](float dt) { callInitializeDataThread(dt); }, 0, "callInitializeDataThread");
    scheduleOnce([this](float dt) { callInitializeImageThread(dt); }, 0, "callInitializeImageThread");
    return true;
}

std::string IntroScene::getStrIntroImage() {
    // The list starts with one picture, so the first call empties it and later calls get the same
    // path from here.
    if (backgrounds_.empty()) return GlobalConstants::StageIntroScenePath + "bg-intro-scene-1.jpg";
    return takeRandom(backgrounds_);
}

std::string IntroScene::getStrAdviceForIndex() {
    if (tips_.empty()) return allTips()[engine::arc4random() % 10];
    return takeRandom(tips_);
}

void IntroScene::loadIntroScene() {
    background_ = engine::Sprite::create(getStrIntroImage());
    engine::Size size = background_->getContentSize();
    // Each axis has its own factor, so the picture fills the window exactly but may be stretched:
    // a picture 2000 wide in a window 1000 wide gets 0.5 across, whatever the height needs.
    background_->setScaleX(winSize.width / size.width);
    background_->setScaleY(winSize.height / size.height);
    background_->setPosition(winSize.width / 2, winSize.height / 2);
    background_->setName("imgIntroBackground");
    addChild(background_);
}

void IntroScene::loadProgressBar() {
    float s = GameApplication::sharedApplication()->scaleFactor;
    tipLabel_ = StorePanel::createBattleLabel(getStrAdviceForIndex(), 30 * s);
    // The text box is as large as the window and the text is centred in it, so a tip of any length
    // stays centred on the point set below, 250 scaled units under the middle.
    tipLabel_->setDimensions(winSize.width, winSize.height);
    tipLabel_->setHorizontalAlignment(engine::TextHAlignment::Center);
    tipLabel_->setVerticalAlignment(engine::TextVAlignment::Center);
    tipLabel_->setPosition(winSize.width * 0.5f, winSize.height * 0.5f - 250 * s);
    tipLabel_->setTextColor(engine::Color4B(204, 255, 255, 255));
    tipLabel_->enableBold();
    tipLabel_->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2), 2);
    tipLabel_->enableOutline(engine::Color4B::BLACK, 2);
    tipLabel_->setName("lblAdvice");
    addChild(tipLabel_);

    auto* frame = engine::Sprite::create(GlobalConstants::StageIntroScenePath + "intro-progress-bar-bg.png");
    frame->setScale(s);
    frame->setPosition(tipLabel_->getPosition() + engine::Vec2(0, 70 * s));
    frame->setName("imgProgressFrame");
    addChild(frame);

    progressBar_ = engine::ProgressTimer::create(
        engine::Sprite::create(GlobalConstants::StageIntroScenePath + "intro-progress-bar.png"));
    progressBar_->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint and change rate together make the bar grow from its left edge, in width only.
    progressBar_->setMidpoint(engine::Vec2(0, 0));
    progressBar_->setBarChangeRate(engine::Vec2(1, 0));
    progressBar_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Size fs = frame->getContentSize();
    // The bar is a child of the frame, so this is the frame's own middle in unscaled units, and
    // the frame's scale applies to the bar as well.
    progressBar_->setPosition(fs.width / 2, fs.height / 2);
    progressBar_->setName("proIntroBar");
    frame->addChild(progressBar_, 0);

    // The bar aims at 15 first and updateAdvice adds 25 each time: 40, 65, 90, then 115 cut to
    // 100. Steps come every 1.55 s and fills last 1.5 s, so each fill can end before the next
    // begins, and the bar is full after roughly 7.7 s, however far the loads are.
    targetPercentage_ = 0 + 15;
    auto* to = engine::ProgressTo::create(1.5f, targetPercentage_);
    to->setTag(kProgressActionTag);
    progressBar_->runAction(to);
}

void IntroScene::updateAdvice(float) {
    tipLabel_->setString(getStrAdviceForIndex());
    progressBar_->stopActionByTag(kProgressActionTag);
    targetPercentage_ = std::min(targetPercentage_ + 25, 100.0f);
    auto* to = engine::ProgressTo::create(1.5f, targetPercentage_);
    to->setTag(kProgressActionTag);
    progressBar_->runAction(to);
}

void IntroScene::updateIntroScene(float) {
    // The exact comparison relies on updateAdvice capping the target at 100.
    if (progressBar_->getPercentage() != 100) return;
    // Ends both timers, so this runs once. It must come before the check below, which can lead to
    // the "buildIsland" timer that this call would also remove. If a load is still running, the
    // last tip and the full bar simply stay.
    unscheduleAllCallbacks();
    if (auto* notifications = LocalNotificationManager::sharedManager())
        notifications->cancelAllLocalNotification(0);
    isAnimationComplete = true;
    callGameNodeLoadComplete();
}

void IntroScene::callInitializeDataThread(float) {
    auto* app = GameApplication::sharedApplication();
    // The worker touches this scene only for the flag: once it is set, a check already waiting on
    // the engine thread may switch the scene away and release it before the worker goes on. The
    // trace and the check are therefore posted, and find the scene again there.
    app->setCompletionHandler([this](bool ok) {
        if (ok) {
            dataLoaded = true;
            engine::runOnEngineThread([] {
                if (IntroScene* intro = sharedManager()) intro->callGameNodeLoadComplete();
            });
        } else {
            // The island is never built on data that could not be opened.
            engine::runOnEngineThread([] {
                if (IntroScene* intro = sharedManager()) intro->showDataError();
            });
        }
    });
    // Started last: the completion handler has to be in place before the load can finish.
    engine::startBackgroundThread([app] { app->loadAllData(); });
}

void IntroScene::showDataError() {
    if (dataFailed_) return;
    dataFailed_ = true;
    engine::log("IntroScene: the game data could not be opened; staying on the loading scene");
    // Otherwise the next tip would overwrite the error text. dataLoaded stays false, so the scene
    // is never switched.
    unschedule("updateAdvice");
    tipLabel_->setString(kDataErrorText);
}

void IntroScene::callInitializeImageThread(float) {
    cacheImage(GlobalConstants::StagePath + "stage-island-" + std::to_string(imageIndex) + ".png");
}

void IntroScene::cacheImage(std::string path) {
    engine::log("this->imageIndex %d cacheImage filePath %s", imageIndex, path.c_str());
    GameApplication::cacheImages(path, [this](bool) {
        // n is the number of the image just finished. Images 1 to 7 lead to islands 2 to 8, 8 to
        // the stage background, 9 to the wizard and 10 to the message bar; its callback, with n =
        // 11, ends the chain. The result is ignored, so an image that fails does not hold up the
        // rest.
        int n = imageIndex;
        imageIndex = n + 1;
        if (n >= 1 && n <= 7) {
            cacheImage(GlobalConstants::StagePath + "stage-island-" + std::to_string(n + 1) + ".png");
        } else if (n == 8) {
            cacheImage(GlobalConstants::StagePath + "stage-background-1.png");
        } else if (n == 9) {
            cacheImage(GlobalConstants::StorePath + "wizard-1.png");
        } else if (n == 10) {
            cacheImage(GlobalConstants::StorePath + "bg-message-bar-2.png");
        } else {
            imageLoaded = true;
            callGameNodeLoadComplete();
        }
    });
}

void IntroScene::callGameNodeLoadComplete() {
    engine::log("%s", dataLoaded ? "this->dataLoaded true" : "this->dataLoaded false");
    engine::log("%s", imageLoaded ? "this->imageLoaded true" : "this->imageLoaded false");
    engine::log("%s",
                isAnimationComplete ? "this->isAnimationComplete true" : "this->isAnimationComplete false");
    // A check may still be queued when an earlier one has made the switch and the scene is gone.
    engine::runOnEngineThread([] {
        IntroScene* intro = sharedManager();
        if (!intro || intro->switched_) return;
        if (intro->dataLoaded && intro->imageLoaded && intro->isAnimationComplete) {
            // Set before the build starts, so a check still queued does not start another. It is
            // used only in this posted check and so, unlike the three flags, need not be atomic.
            intro->switched_ = true;
            intro->callGameNode();
        }
    });
}

void IntroScene::callGameNode() {
    if (islandBuild_) return;
    // Made before the first part is built, so that the settings this part writes are held too.
    islandWrites_ = std::make_unique<engine::UserDefault::HeldWrites>();
    islandBuild_ = std::make_unique<IslandSceneBuild>();
    schedule([this](float) { buildIslandPart(); }, "buildIsland");
    // The first part is built at once; the timer brings the others.
    buildIslandPart();
}

void IntroScene::buildIslandPart() {
    if (!islandBuild_) return;
    // The hand-over has a frame of its own: the island's first timers, its entering the screen
    // and the start-up queue are work enough for one frame.
    if (!islandBuild_->whole()) {
        islandBuild_->buildNextPart();
        return;
    }
    unschedule("buildIsland");
    // Taken out of this scene first: removing it may end it, and the switch must outlive it.
    const std::unique_ptr<IslandSceneBuild> build = std::move(islandBuild_);
    // Locals are destroyed in reverse order, so the held writes are released first, after the
    // island has been told that loading is complete, and the build object goes last.
    const std::unique_ptr<engine::UserDefault::HeldWrites> held = std::move(islandWrites_);
    // The node stays alive until the end of the frame, past its own removal.
    removeFromParentAndCleanup(true);
    engine::Director::getInstance()->replaceScene(build->scene());
    if (auto* node = GameApplication::sharedApplication()->currentGameNode) node->gameScenceLoadCompleted();
}

void IntroScene::changeIntroScene() {
    // The scale worked out for the first picture is kept, so pictures in the list need to share
    // one size.
    background_->setTexture(getStrIntroImage());
}
