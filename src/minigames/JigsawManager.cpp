/*
 * Owns the jigsaw puzzles, the player's keys and the button that opens the jigsaw panel. loadData
 * creates the puzzles, picks the current one and gives back a key if the wait is over; init then
 * builds the button. currentIndex is derived from the puzzles' statuses, so it has to be worked
 * out again after a status changes. Keys and their time go through the step settings, so they can
 * be stored together with the step that changes them.
 */
#include "minigames/JigsawManager.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "minigames/JigsawPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {
const char* const kKeysKey = "JigsawKey";
const char* const kKeysTimeKey = "TagJigsawKeysTime";
const char* const kButtonKey = "isShowJigsawButton";
}  // namespace

JigsawManager::~JigsawManager() = default;

JigsawManager* JigsawManager::create() {
    return engine::createWith<JigsawManager>();
}

JigsawManager* JigsawManager::sharedManager() {
    static HudFeatureSlot<JigsawManager> slot("JigsawManager");
    return slot.get();
}

bool JigsawManager::init() {
    if (!Node::init()) return false;
    setName("JigsawManager");
    loadData();
    loadHudButton();
    return true;
}

void JigsawManager::loadData() {
    // A new puzzle's first state and a key back from the clock are stored together.
    db::runStep([&] {
        // Destroys the old puzzles, so pointers handed out by puzzle() do not survive this call.
        puzzles.clear();
        for (int i = 0; i < kPuzzleCount; ++i)
            puzzles.push_back(JigsawData::create(i));
        setCurrentIndex();
        loadKeyData();
    });
}

// Helps only a player with no keys, and gives one key however long the wait was. The extra second
// means that exactly kKeySeconds is not yet enough. With no stored time since is 0, so the whole
// clock value counts as waiting time.
void JigsawManager::loadKeyData() {
    if (getNumberOfJigsawKey() != 0) return;
    const int64_t since = getKeysTime();
    if (GameApplication::getTime() - since >= kKeySeconds + 1) setNumberOfJigsawKey(1);
}

void JigsawManager::loadHudButton() {
    const float s = UiMetrics::scale();
    hudButton = StorePanel::createButton(GlobalConstants::MiniGameJigsawPath + "btn-jigsaw-hud.png");
    hudButton->setScale(s);
    hudButton->setTag(0);
    hudButton->setName("btnJigsaw");
    hudButton->setCallback([this](engine::Ref* sender) { jigsawCallBack(sender); });
    hudMenu = engine::Menu::create(hudButton);
    hudMenu->setName("menuJigsaw");
    // The button stays at the menu's origin; showing and hiding move the menu.
    hudButton->setPosition(engine::Vec2::ZERO);
    addChild(hudMenu, 1);
    // Off screen until the score bar shows its feature buttons.
    hideButton();
    // Does nothing when switchOnFromLevelSix refuses, which leaves the menu off screen.
    showButton();
}

void JigsawManager::showButton() {
    if (!switchOnFromLevelSix(kButtonKey)) return;
    buttonEnabled = true;
    buttonShown = true;
    if (!hudMenu || !hudButton) return;
    const float s = UiMetrics::scale();
    // The button is already scaled, so its size on screen is the content size times that scale.
    // With scale 1, a width of 80 and a safe area starting at 0, the menu's x is 40 + 220 = 260.
    const engine::Size size = hudButton->getContentSize() * hudButton->getScale();
    hudMenu->setPosition(UiMetrics::safeArea().origin.x + size.width / 2 + 220 * s, 20 * s + size.height / 2);
}

// Moves the menu past the left edge instead of removing it; buttonEnabled keeps its value. At
// scale 1 a button 80 wide goes to x = -180.
void JigsawManager::hideButton() {
    buttonShown = false;
    if (!hudMenu || !hudButton) return;
    const float s = UiMetrics::scale();
    hudMenu->setPositionX(-100 * s - hudButton->getContentSize().width * hudButton->getScale());
}

void JigsawManager::jigsawCallBack(engine::Ref*) {
    // While there is a first tutorial goal, a tap does nothing.
    if (firstTutorialGoal()) return;
    startUp = false;
    openPanel();
}

void JigsawManager::loadStartUpPanel() {
    // Set before the panel is created, so the flag is right by then; a tap on the button clears
    // it.
    startUp = true;
    openPanel();
}

void JigsawManager::loadJigsawPanel() {
    openPanel();
}

void JigsawManager::openPanel() {
    engine::Node* hud = UiHooks::hudNodeOrScene("JigsawManager");
    if (!hud) return;
    if (JigsawPanel* panel = JigsawPanel::create()) hud->addChild(panel, 3);
}

// Takes the first running puzzle in list order. A puzzle that is revealed but not completed is not
// running, so the result can be -1 before all are completed.
void JigsawManager::setCurrentIndex() {
    currentIndex = -1;
    for (const auto& data : puzzles)
        if (data && data->isRunning()) {
            currentIndex = data->index;
            return;
        }
}

int JigsawManager::getNumberOfJigsawKey() {
    return db::StepSettings::getIntegerForKey(kKeysKey, kDefaultKeys);
}

void JigsawManager::setNumberOfJigsawKey(int keys) {
    // A spend or a purchase of keys stores them with its step; a key back from the clock at once.
    db::StepSettings::setIntegerForKey(kKeysKey, keys);
    db::StepSettings::flushUnlessKept(kKeysKey);
}

void JigsawManager::setKeysTime(int64_t when) {
    // The store keeps ints; device-clock seconds fit one until 2038.
    db::StepSettings::setIntegerForKey(kKeysTimeKey, static_cast<int>(when));
    db::StepSettings::flushUnlessKept(kKeysTimeKey);
}

int64_t JigsawManager::getKeysTime() {
    return db::StepSettings::getIntegerForKey(kKeysTimeKey, 0);
}

// Reads each puzzle again in place, so pointers from puzzle() stay valid, unlike after loadData.
void JigsawManager::reloadPuzzles() {
    // A puzzle whose stored text had to be mended is stored mended, in one step.
    db::runStep([&] {
        for (const auto& data : puzzles)
            if (data) data->loadData();
        setCurrentIndex();
    });
}

// The manager keeps ownership; an index outside the list gives null.
JigsawData* JigsawManager::puzzle(int index) const {
    if (index < 0 || index >= static_cast<int>(puzzles.size())) return nullptr;
    return puzzles[static_cast<size_t>(index)].get();
}

void JigsawManager::completeSingleJigsaw(int index) {
    JigsawData* data = puzzle(index);
    if (!data) {
        engine::log("JigsawManager: there is no puzzle %d to complete", index);
        return;
    }
    data->completeSingleJigsaw();
    // Completing the last puzzle starts a new round: all are reset to running, and setCurrentIndex
    // then returns to the first. isAllCompleted is false if an entry is null, so the loop needs no
    // test.
    if (isAllCompleted())
        for (const auto& each : puzzles)
            each->resetData();
    setCurrentIndex();
}

// An empty list would count as completed, but completeSingleJigsaw returns before asking in that
// case.
bool JigsawManager::isAllCompleted() const {
    for (const auto& data : puzzles)
        if (!data || data->status != JigsawData::kCompleted) return false;
    return true;
}
