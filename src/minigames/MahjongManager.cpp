/*
 * Keeps the list of mahjong levels, the highest unlocked level and the score bar button that leads
 * into the minigame. Starting up reads the unlocked level, loads the levels with their results
 * rows, then builds the button. A tap, or a caller such as the closing board, goes through
 * openPicker; the chosen marker comes back through playLevelAt, which sets selectedLevel before
 * the board is made, because the board reads it while it initialises. The static classCallFrom
 * carries the place the player came from and is copied into callFrom on each way in.
 */
#include "minigames/MahjongManager.h"

#include <cstdio>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/Transaction.h"
#include "engine/actions.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongSelectLevel.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kLevelKey = "KeyMahjongLevel";
const char* const kShowButtonKey = "isShowMahjongButton";
const char* const kLevelFile = "mahjong-data.json";

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

HudFeatureSlot<MahjongManager>& slot() {
    static HudFeatureSlot<MahjongManager> s("MahjongManager");
    return s;
}

}  // namespace

// Static, so it outlives a single manager; init sets it back to CallFromHud for each new one.
MahjongManager::CallFrom MahjongManager::classCallFrom = MahjongManager::CallFromHud;

MahjongManager* MahjongManager::sharedManager() {
    return slot().get();
}

MahjongManager* MahjongManager::peekManager() {
    return slot().peek();
}

MahjongManager* MahjongManager::create() {
    return engine::createWith<MahjongManager>();
}

MahjongManager::~MahjongManager() = default;

// The value -1 in lastPlayedLevel means that no board has been opened yet, and the map tests for
// it. emptyLevel is initialised before the file is read, because getLevelMahjongData hands it out
// when no level was loaded.
bool MahjongManager::init() {
    if (!Node::init()) return false;
    setName("MahjongManager");
    classCallFrom = CallFromHud;
    callFrom = CallFromHud;
    lastPlayedLevel = -1;
    emptyLevel.init();
    mahjongLevel = settings()->getIntegerForKey(kLevelKey, 1);
    loadAllLevelInfo();
    loadHudButton();
    return true;
}

void MahjongManager::loadMahjongData() {
    mahjongLevel = settings()->getIntegerForKey(kLevelKey, 1);
    loadAllLevelInfo();
}

// Replaces the whole list, so a MahjongData pointer taken earlier no longer points into levels. A
// missing file leaves the text empty and is only logged.
void MahjongManager::loadAllLevelInfo() {
    const std::string path = GlobalConstants::MiniGameMahjongPath + kLevelFile;
    std::string text;
    if (engine::FileUtils::getInstance()->isFileExist(path))
        text = engine::FileUtils::getInstance()->getStringFromFile(path);
    else
        engine::log("Mahjong: no level file %s, no levels", path.c_str());
    levels = MahjongLevelFile::parse(text);
    if (levels.empty()) return;

    // One step covers the rows of the whole list, rather than one step per level.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (auto& level : levels) {
            auto row = DBMyMahjong::create(level->level, true);
            // An id of 0 marks a level that has no row yet. Only then are defaults filled in and
            // inserted, so the results of a level played before are left as they are.
            if (row && row->my_mahjong_id == 0) {
                row->setDefaultValue();
                row->levelid = level->level;
                row->insertIntoDatabase();
            }
            // The level holds its own copy of the row, which the map reads for the stars without
            // going back to the database.
            if (row) level->myMahjong = *row;
        }
    });
}

// Does not return null: an unknown number gets a random loaded level, and an empty list gets
// emptyLevel. With levels 1 to 20 loaded, asking for 21 draws an index from 0 to 19. The result's
// own level field can therefore differ from the number asked for.
MahjongData* MahjongManager::getLevelMahjongData(int level) {
    for (auto& data : levels)
        if (data->level == level) return data.get();
    if (levels.empty()) return &emptyLevel;
    const int index = GameApplication::randomIntBetween(0, static_cast<int>(levels.size()) - 1);
    return levels[static_cast<size_t>(index)].get();
}

MahjongData* MahjongManager::getCurrentLevelData() {
    return getLevelMahjongData(settings()->getIntegerForKey(kLevelKey, 1));
}

SingleTileData* MahjongManager::getSingleTileData(int column, int row, int layer) {
    for (auto& level : levels)
        for (SingleSlapData& slap : level->slaps)
            for (SingleTileData& tile : slap.tiles)
                if (tile.column == column && tile.row == row && tile.layer == layer) return &tile;
    return nullptr;
}

void MahjongManager::updateMahjongLevel() {
    // Raised by the first stars of a board, with their results row and gems.
    mahjongLevel = db::StepSettings::getIntegerForKey(kLevelKey, 1) + 1;
    db::StepSettings::setIntegerForKey(kLevelKey, mahjongLevel);
}

void MahjongManager::setMahjongLevel() {
    settings()->setIntegerForKey(kLevelKey, mahjongLevel);
}

// Minutes are not folded into hours: 125 s gives "02:05" and 3725 s gives "62:05".
std::string MahjongManager::getClockTimeString(int seconds) {
    const int m = seconds / 60;
    const int s = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

// The menu stays at the origin until showButton or hideButton places it, and both of them measure
// hudButton, so the button has to exist first.
void MahjongManager::loadHudButton() {
    const float s = UiMetrics::scale();
    hudButton = StorePanel::createButton(GlobalConstants::MiniGameMahjongPath + "btn-mahjong-hud.png");
    hudButton->setName("btnMahjong");
    hudButton->setScale(s);
    hudButton->setTag(0);
    hudButton->setCallback([this](engine::Ref* sender) { mahjongCallBack(sender); });
    hudMenu = engine::Menu::create(hudButton);
    hudMenu->setName("menuMahjong");
    hudMenu->alignItemsHorizontallyWithPadding(0);
    hudMenu->setPosition(engine::Vec2::ZERO);
    addChild(hudMenu, 1);
}

void MahjongManager::showButton() {
    if (!switchOnFromLevelSix(kShowButtonKey)) return;
    // Recorded before the parent test, so the wish to show the button is kept even when the menu
    // is not a child of this node.
    buttonShown = true;
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const float width = hudButton->getContentSize().width * hudButton->getScale();
    // The menu's position is the button's centre. At scale 1, with a button 100 wide and no
    // safe-area inset, x is 0 + 50 + 5 = 55, which leaves a gap of 5 at the left edge.
    hudMenu->setPosition(UiMetrics::safeArea().origin.x + width / 2 + 5 * s,
                         UiMetrics::winSize().height - 256 * s);
}

void MahjongManager::hideButton() {
    buttonShown = false;
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const float width = hudButton->getContentSize().width * hudButton->getScale();
    // Slides the button out past the left edge and keeps its height. A button 100 wide at scale 1
    // goes to x = -200, so its right edge ends at -150.
    hudMenu->setPosition(-width - 100 * s, hudMenu->getPositionY());
}

void MahjongManager::mahjongCallBack(engine::Ref*) {
    if (firstTutorialGoal()) {
        engine::log("Mahjong: a tutorial goal is pending, the button waits");
        return;
    }
    callFrom = classCallFrom;
    openPicker();
}

void MahjongManager::loadMahjongManager(CallFrom from) {
    classCallFrom = from;
    MahjongManager* manager = sharedManager();
    if (!manager) return;
    manager->callFrom = classCallFrom;
    manager->openPicker();
}

void MahjongManager::loadMahjongMap() {
    callFrom = classCallFrom;
    openPicker();
}

// The sender's tag is an index into levels, not a level number. A bad index or a level above
// mahjongLevel returns before anything is touched, so locked markers can share this callback and
// the screen stays open.
void MahjongManager::playLevelAt(engine::Ref* sender, engine::Node* screen) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !screen) return;
    const int index = button->getTag();
    if (index < 0 || static_cast<size_t>(index) >= levels.size()) return;
    const int id = levels[static_cast<size_t>(index)]->level;
    if (id > mahjongLevel) return;
    engine::Node* hud = UiHooks::hudNodeOrScene("MahjongManager");
    // The button and its callback belong to the screen being removed. The extra reference keeps
    // them alive until the release at the end.
    screen->retain();
    screen->removeFromParentAndCleanup(true);
    // Has to come before MahjongPanel::sharedManager(), whose init looks up its level by
    // selectedLevel.
    selectedLevel = id;
    if (hud) {
        if (MahjongPanel* board = MahjongPanel::sharedManager()) hud->addChild(board, 3);
        engine::log("MahjongManager: start level %d", id);
    }
    screen->release();
}

void MahjongManager::openPicker() {
    engine::Node* hud = UiHooks::hudNodeOrScene("MahjongManager");
    if (!hud) return;
    if (auto* picker = MahjongSelectLevel::create()) hud->addChild(picker, 1);
}

void MahjongManager::showVideoNotAvailable(engine::Node* screen) {
    if (!screen) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* label = StorePanel::createLabel("Video is not available right now.", 30 * s);
    label->setName("lblVideoNotAvailable");
    label->setColor(engine::Color3B::YELLOW);
    label->enableBold();
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setPosition(win.width / 2, win.height / 2);
    screen->addChild(label, 100);
    // The label rises for 2 s, fades for 1 s and then removes itself, so no caller has to keep or
    // free it.
    label->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(2, engine::Vec2(0, 250)), 1.5f),
        engine::FadeOut::create(1), engine::RemoveSelf::create()));
}
