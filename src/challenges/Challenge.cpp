/*
 * Keeps the running challenges as island objects with a countdown, a HUD button and a panel for
 * their type. restoreAllChallenge is the centre: it removes the old objects, imports missing
 * definitions and creates a Challenge for each row that is active by level or date. Each object
 * adds itself to the application's challengeObjects in init, and its index there is how a
 * selection finds it again. A countdown that runs out schedules the next restore, which closes the
 * circle. A press on the HUD button and a selection on the island both end in highLightSelf, which
 * opens the panel.
 */
#include "challenges/Challenge.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "challenges/Challenge1.h"
#include "challenges/Challenge2.h"
#include "challenges/Challenge2StartUpPanel.h"
#include "challenges/Challenge3.h"
#include "challenges/Challenge4.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/clock.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char kIslandImage[] = "challange-island.png";
constexpr char kRestoreKey[] = "restoreAllChallenge";
constexpr char kCountdownKey[] = "updateTimeLeft";

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// A damaged challenge text is told about once, not at every restore.
void logOnce(const std::string& line) {
    static std::set<std::string> logged;
    if (logged.insert(line).second) engine::logLine(line);
}

}  // namespace

Challenge::~Challenge() {
    // challengeObjects holds plain pointers that keep nothing alive, so the object must take
    // itself off before it is gone, and its panels must drop their pointer too. An object that is
    // not listed, such as one whose init failed, leaves the list unchanged.
    ChallengePanelParts::forgetPanelsOf(this);
    GameApplication* a = app();
    if (!a) return;
    auto& list = a->challengeObjects;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Challenge* Challenge::create() {
    return engine::createWith<Challenge>();
}

Challenge* Challenge::create(int challengeid) {
    return engine::createWith<Challenge>(challengeid);
}

bool Challenge::init(int challengeid) {
    if (!Objects::init(0)) return false;
    setName("challengeObject");
    loadChallengeRows(DBChallenge::create(challengeid));
    // An id of 0 is how a missing row shows itself. Returning here keeps the object out of
    // challengeObjects.
    if (!challenge || challenge->challengeid == 0) {
        engine::log("Challenge: challenge %d has no row", challengeid);
        return false;
    }
    setComponentActive();
    artFolder = GlobalConstants::ChallengePath + "Challenge-" + std::to_string(challengeid) + "/";
    GameApplication* a = app();
    // The count before this object is added serves twice: it picks the tile area and becomes the
    // object's index below. The first two have fixed places of 8 by 8 tiles, later ones get an
    // empty area.
    const size_t listed = a ? a->challengeObjects.size() : 0;
    if (listed == 0)
        tileRect = engine::Rect(144, 205, 8, 8);
    else if (listed == 1)
        tileRect = engine::Rect(143, 222, 8, 8);
    else
        tileRect = engine::Rect();
    objectType = 2003;
    imageName = kIslandImage;
    countdownRunning = false;
    // Tile area and image name must be set by now, because addSprite takes its size from the one
    // and its picture from the other.
    if (isVillageEnable()) {
        addSprite();
        setObjectPosition();
        if (GameNode::isTouchEnable()) installTouchListener();
    }
    // The index is given just before the object goes to the end of the list, so the two agree.
    // selectedChallenge depends on that.
    updateObjectAtIndex(static_cast<int>(listed));
    if (a) a->challengeObjects.push_back(this);
    engine::log("Challenge: challenge %d of type %d at tiles (%g, %g, %g, %g)", challengeid, challengeType,
                static_cast<double>(tileRect.origin.x), static_cast<double>(tileRect.origin.y),
                static_cast<double>(tileRect.size.width), static_cast<double>(tileRect.size.height));
    // The countdown is set up before the HUD button, because the button's label takes its first
    // text from countdownRunning and secondsLeft.
    loadTimeInfo();
    if (isHudChallenge()) loadChallengeHudButton();
    return true;
}

void Challenge::removeFromParentAndCleanup(bool cleanup) {
    ChallengePanelParts::closePanelsOf(this);
    if (countdownRunning) unschedule(kCountdownKey);
    countdownRunning = false;
    // The menu is a child of the HUD, not of this object, so the base class would not take it
    // along. Left behind, its button would call back into an object that may be freed.
    if (hudHoldsMenu()) hudMenu->removeFromParentAndCleanup(true);
    hudMenu = nullptr;
    hudButton = nullptr;
    hudLabel = nullptr;
    unscheduleAllCallbacks();
    if (islandSprite && islandSprite->getParent() == this) islandSprite->removeFromParentAndCleanup(true);
    islandSprite = nullptr;
    mainSprite = nullptr;
    // Comes last because it may free the object; the pointers are cleared and the callbacks
    // dropped before it.
    Objects::removeFromParentAndCleanup(cleanup);
}

// ---- the set of running challenges

std::optional<struct tm> Challenge::getTmFromString(const std::string& text) {
    // "5-3-2024" becomes day 5, month 2 and year 124, since struct tm counts months from 0 and
    // years from 1900. The time of day stays at zero, so a start date means midnight, which
    // isChallengeActive builds on.
    const auto parts = GameApplication::componentSeparatedByString(text, "-");
    if (parts.size() != 3) return std::nullopt;
    const std::optional<int> day = db::parseLeadingInt(parts[0]);
    const std::optional<int> month = db::parseLeadingInt(parts[1]);
    const std::optional<int> year = db::parseLeadingInt(parts[2]);
    if (!day || !month || !year || *month < 1 || *month > 12) return std::nullopt;
    struct tm t = {};
    t.tm_mday = *day;
    t.tm_mon = *month - 1;
    t.tm_year = *year - 1900;
    return t;
}

int64_t Challenge::localNow() {
    // Works on a copy, so the application's own value is not changed. Its month counts from 1 and
    // its year is the full one; both are shifted to the form of getTmFromString, so that the times
    // can be compared.
    struct tm now = *GameApplication::getCurrentDateAndTime();
    now.tm_mon -= 1;
    now.tm_year -= 1900;
    return GameApplication::getTimeFromTm(&now);
}

bool Challenge::isChallengeActive(const DBChallenge& row, int playerLevel, int64_t now, int& left) {
    left = 0;
    const auto range = GameApplication::componentSeparatedByString(row.level, ",");
    // Two values in the level text decide alone and the dates are not read: "5,10" is active from
    // level 5 up to and including 10. left stays 0 then, as there is no end time.
    if (range.size() == 2) {
        const std::optional<int> low = db::parseLeadingInt(range[0]);
        const std::optional<int> high = db::parseLeadingInt(range[1]);
        if (!low || !high) {
            logOnce("Challenge: challenge " + std::to_string(row.challengeid) + " level range \"" +
                    row.level + "\" is not two numbers; not shown");
            return false;
        }
        return playerLevel >= *low && playerLevel <= *high;
    }
    std::optional<struct tm> first = getTmFromString(row.time_start);
    std::optional<struct tm> last = getTmFromString(row.time_end);
    if (!first || !last) {
        logOnce("Challenge: challenge " + std::to_string(row.challengeid) + " dates \"" + row.time_start +
                "\" to \"" + row.time_end + "\" are not day-month-year; not shown");
        return false;
    }
    // The last day counts in full. For a challenge ending on 7-3-2024, at 23:59:00 that evening
    // left is 59; at the last second it is still active with left 0.
    last->tm_hour = 23;
    last->tm_min = 59;
    last->tm_sec = 59;
    const int64_t start = GameApplication::getTimeFromTm(&*first);
    const int64_t end = GameApplication::getTimeFromTm(&*last);
    if (now < start || now > end) return false;
    // The difference is 64 bits wide and left is an int, so a far end date is capped rather than
    // cut off.
    left = static_cast<int>(std::min<int64_t>(end - now, INT32_MAX));
    return true;
}

void Challenge::restoreAllChallenge() {
    GameApplication* a = app();
    if (!a) return;
    // The loop runs over a copy and the shared list is emptied first, because a destructor run by
    // the removal edits that same list.
    const std::vector<Challenge*> old = a->challengeObjects;
    a->challengeObjects.clear();
    for (Challenge* c : old) {
        if (!c) continue;
        // The removal can drop the last reference, so the object is held until the call has
        // returned.
        c->retain();
        c->removeFromParentAndCleanup(true);
        c->release();
    }
    // The import comes before the rows are read, so a challenge new in the text can appear in this
    // same restore.
    loadDatabaseFromText();
    // The objects live on the island layer; without one there is nothing to show them on.
    engine::Node* island = a->currentGameNode;
    if (!island) {
        engine::log("Challenge: restore skipped, no island");
        return;
    }
    DBUserInfo* user = DBUserInfo::sharedManager();
    // Level and time are read once, so every row is judged by the same moment.
    const int level = user ? user->levelid : 0;
    const int64_t now = localNow();
    std::string shown;
    // The activations the new objects write are stored together.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (const auto& row : DBChallenge::loadAllChallenge()) {
            if (row->challenge_status != 0) continue;
            int left = 0;
            if (!isChallengeActive(*row, level, now, left)) continue;
            if (Challenge* c = Challenge::create(row->challengeid)) {
                island->addChild(c);
                // An island object is drawn in the depth of its tiles, like the others.
                if (c->isVillageEnable()) c->setObjectZOrder();
                shown += " " + std::to_string(row->challengeid);
            }
        }
    });
    engine::log("Challenge: restored%s", shown.empty() ? " none" : shown.c_str());
}

bool Challenge::isChallengeMoveSpin() {
    GameApplication* a = app();
    if (!a) return false;
    for (Challenge* c : a->challengeObjects)
        if (c && (c->challengeType == 3 || c->challengeType == 4)) return true;
    return false;
}

Challenge* Challenge::selectedChallenge() {
    GameApplication* a = app();
    // A selection is an object type followed by an index: 2003 is the type init gives to
    // challenges. A short selection, another type or an index past the list gives null.
    if (!a || a->selectedObjectIds.size() < 2 || a->selectedObjectIds[0] != 2003) return nullptr;
    const int index = a->selectedObjectIds[1];
    if (index < 0 || static_cast<size_t>(index) >= a->challengeObjects.size()) return nullptr;
    return a->challengeObjects[static_cast<size_t>(index)];
}

// ---- island picture, countdown and HUD button

std::string Challenge::imageOf(const std::string& fileName) const {
    return challengeImageName(fileName, challengeId());
}

void Challenge::addSprite() {
    const float s = UiMetrics::scale();
    islandSprite = engine::Sprite::create(imageOf(imageName));
    islandSprite->setName("challengeIsland");
    islandSprite->setScale(s);
    addChild(islandSprite);
    mainSprite = islandSprite;
    const float tileWidth = VELKTiledMap::sharedManager()->tileWidth;
    // The width is that of a diamond of tiles, half a tile per column and per row: 8 by 8 tiles of
    // width 64 give 64 × 16 × 0.5 = 512. The height is that of the scaled picture.
    setContentSize(engine::Size(tileWidth * (tileRect.size.width + tileRect.size.height) * 0.5f,
                                islandSprite->getScale() * islandSprite->getContentSize().height));
    islandSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Kept as the colour that setOriginalColor and resetHighLightSelf go back to after a red or
    // highlighted state.
    baseColor = engine::Color3B::WHITE;
    islandSprite->setColor(baseColor);
}

void Challenge::loadTimeInfo() {
    secondsLeft = 0;
    if (!challenge) return;
    const auto range = GameApplication::componentSeparatedByString(challenge->level, ",");
    // A challenge bound to levels has no end time, so no countdown starts and countdownRunning
    // stays false.
    if (range.size() == 2) return;
    int left = 0;
    // Level 0 does no harm, because only the date branch is left at this point. The result is not
    // needed either: for dates that do not hold, left is 0, and the first tick then ends the
    // challenge.
    isChallengeActive(*challenge, 0, localNow(), left);
    secondsLeft = left;
    countdownRunning = true;
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kCountdownKey);
}

void Challenge::updateTimeLeft(float) {
    --secondsLeft;
    if (hudHoldsMenu() && hudLabel) hudLabel->setString(Objects::convertTimeToStringSmall(secondsLeft));
    // The end comes below zero, not at it: with 1 second left the first tick shows 0 and the
    // second one, at -1, ends the challenge.
    if (secondsLeft >= 0) return;
    // The restore removes this object, so it runs once this tick is over.
    unschedule(kCountdownKey);
    countdownRunning = false;
    engine::log("Challenge: challenge %d has ended", challengeId());
    GameApplication* a = app();
    // The restore is scheduled on the island, because the removal drops all callbacks of this
    // object and would take a restore scheduled here with them.
    if (a && a->currentGameNode)
        a->currentGameNode->scheduleOnce([](float) { restoreAllChallenge(); }, 0, kRestoreKey);
    else
        restoreAllChallenge();
}

bool Challenge::hudHoldsMenu() const {
    GameApplication* a = app();
    // The button and label live inside the menu, so this one test covers all three. The methods
    // here ask it before they change anything on the HUD.
    return hudMenu && a && a->currentHud && hudMenu->getParent() == a->currentHud;
}

void Challenge::loadChallengeHudButton() {
    GameApplication* a = app();
    // A second call replaces the button instead of putting another one over it.
    if (hudHoldsMenu()) hudMenu->removeFromParentAndCleanup(true);
    hudMenu = nullptr;
    if (!a || !a->currentHud) return;
    const float s = UiMetrics::scale();
    hudButton = StorePanel::createButton(imageOf("btn-hud-challenge-transparent.png"));
    hudButton->setName("btnChallenge" + std::to_string(challengeId()));
    hudButton->setScale(s);
    hudButton->setTag(0);
    hudButton->setCallback([this](engine::Ref* sender) { challengeCallBack(sender); });
    hudMenu = engine::Menu::createWithItem(hudButton);
    hudMenu->setName("challengeHudMenu");
    hudMenu->alignItemsHorizontallyWithPadding(0);
    a->currentHud->addChild(hudMenu, 0);
    const engine::Size size = hudButton->getContentSize();
    // A challenge bound to the player's levels runs until the player outgrows it: no time shows.
    hudLabel = StorePanel::createLabelForGoal(
        countdownRunning ? Objects::convertTimeToStringSmall(secondsLeft) : std::string(), 15);
    hudLabel->setName("lblChallengeTime");
    hudLabel->setDimensions(150 * s, 25 * s);
    hudLabel->setColor(engine::Color3B::WHITE);
    hudLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    hudLabel->enableBold();
    hudLabel->setPosition(size.width / 2, 5);
    hudButton->addChild(hudLabel, 2);
    const float skeletonScale = challengeId() == 301 ? 0.09f : 0.1f;
    // The HUD figure always comes from the package folder.
    SpineObject* figure = SpineObject::create(artFolder + "btn-hud-challenge", skeletonScale);
    figure->setName("challengeHudFigure");
    // The figure is a child of the button, which is scaled by s. Scaling by 1 / s cancels that, so
    // the skeleton's own scale alone sets its size.
    figure->setScale(1 / s);
    figure->setPosition(size.width / 2 - 2.5f, 0);
    hudButton->addChild(figure);
    figure->startAnimation(10);
    // Called last, because it places nothing until the menu hangs on the HUD and the button has
    // its scale.
    showButton();
}

void Challenge::showButton() {
    if (!hudHoldsMenu() || !hudButton) return;
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const float w = hudButton->getContentSize().width * hudButton->getScaleX();
    const float h = hudButton->getContentSize().height * hudButton->getScaleY();
    if (challengeType == 3 || challengeType == 4) {
        // A task-set button stands on the dragon offers' button while both run: it goes one row up.
        bool offersRun = false;
        if (GameApplication* a = app(); a && challengeType == 4)
            for (const Challenge* other : a->challengeObjects)
                offersRun = offersRun || (other != this && other->challengeType == 3);
        hudMenu->setPosition(safe.origin.x + safe.size.width - w / 2 - 125 * s,
                             h / 2 + 15 * s + (offersRun ? h + 15 * s : 0));
    } else if (challengeType == 2) {
        // Right of the lucky gift's button (as large as this one, 5 s from the safe edge and
        // centred 426 s under the window's top), 15 s apart: 230 s above a button's height, the
        // two would overlap, and in the small window there is no room below it.
        hudMenu->setPosition(safe.origin.x + 5 * s + w + 15 * s + w / 2,
                             UiMetrics::winSize().height - 426 * s);
    }
}

void Challenge::hideButton() {
    if (!hudHoldsMenu() || !hudButton) return;
    const float s = UiMetrics::scale();
    const float w = hudButton->getContentSize().width * hudButton->getScaleX();
    const float h = hudButton->getContentSize().height * hudButton->getScaleY();
    // Moves the menu out past the left edge: a button 80 wide at scale 1 has its centre at -55 and
    // its right side at -15. The old place need not be kept, since showButton works it out anew.
    hudMenu->setPosition(-w / 2 - 15 * s, h + 85 * s);
}

void Challenge::challengeCallBack(engine::Ref*) {
    Goal* goal = Goal::sharedManager();
    // While tutorial goals are left, a press on the HUD button does nothing.
    if (goal && !goal->tutorialGoals.empty()) return;
    highLightSelf();
}

void Challenge::loadStartUpPanel() {
    GameApplication* a = app();
    // Type 3 opens at once the panel that a press would open, type 2 has a start-up panel of its
    // own, and the other types show nothing here. Its layer 3 is above the layer 1 of the ordinary
    // panels.
    if (challengeType == 3) {
        highLightSelf();
    } else if (challengeType == 2 && a && a->currentHud) {
        if (Challenge2StartUpPanel* panel = Challenge2StartUpPanel::create(this))
            a->currentHud->addChild(panel, 3);
    }
}

void Challenge::highLightSelf() {
    GameApplication* a = app();
    if (isVillageEnable()) {
        Objects::hightLightSprite(islandSprite);
        // The caption is built only if none hangs on this object, so selecting it again adds no
        // second one. The level line is emptied, as a challenge shows just its name.
        if (!captionNode || captionNode->getParent() != this) {
            loadObjectInfo();
            if (captionNameLabel) captionNameLabel->setString(challenge ? challenge->challenge_name : "");
            if (captionLevelLabel) captionLevelLabel->setString("");
        }
    }
    // The panel needs the HUD as its parent, but not the island picture: a challenge without one
    // still opens its panel.
    if (!a || !a->currentHud) return;
    engine::Node* panel = nullptr;
    switch (challengeType) {
        case 1:
            panel = Challenge1::create(this);
            break;
        case 2:
            panel = Challenge2::create(this);
            break;
        case 3:
            panel = Challenge3::create(this);
            break;
        case 4:
            panel = Challenge4::create(this);
            break;
        default:
            break;
    }
    if (panel) a->currentHud->addChild(panel, 1);
}

// ---- commands and touches

void Challenge::subClassFunction(ObjectProtocolCode code) {
    // Commands sent to an island object arrive here and go to the matching method; a code not
    // listed has no effect on a challenge.
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::Deselect:
            resetHighLightSelf();
            break;
        case ObjectProtocolCode::Opacity:
            setObjectOpacity();
            break;
        case ObjectProtocolCode::NormalColour:
            setOriginalColor();
            break;
        case ObjectProtocolCode::Red:
            setRedObject();
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        default:
            break;
    }
}

void Challenge::resetHighLightSelf() {
    if (isVillageEnable() && islandSprite) {
        // Running actions are stopped before the colour is set, otherwise one that changes the
        // colour would go on and overwrite it.
        islandSprite->stopAllActions();
        islandSprite->setColor(baseColor);
    }
    if (captionNode && captionNode->getParent() == this) removeChild(captionNode, true);
    captionNode = nullptr;
    // Clearing the selection makes selectedChallenge return null from here on.
    if (app()) app()->selectedObjectIds.clear();
}

void Challenge::setObjectOpacity() {
    if (isVillageEnable() && islandSprite) islandSprite->setOpacity(static_cast<uint8_t>(objectOpacity));
}

void Challenge::setOriginalColor() {
    if (isVillageEnable() && islandSprite) islandSprite->setColor(baseColor);
}

void Challenge::setRedObject() {
    if (isVillageEnable() && islandSprite) islandSprite->setColor(engine::Color3B::RED);
}

void Challenge::removeObjectMySelf() {
    GameApplication* a = app();
    // The steps below still use the object after it has left the list, and its removal may drop
    // the last reference, so it is held until the end.
    retain();
    if (a) {
        auto& list = a->challengeObjects;
        auto at = std::find(list.begin(), list.end(), this);
        if (at != list.end()) {
            // Those behind the gap move down by one: of the indices 0, 1 and 2, taking out 1 turns
            // 2 into 1. Without this a later selection would open the wrong challenge. The
            // destructor does not renumber, so it has to happen here.
            at = list.erase(at);
            for (; at != list.end(); ++at)
                if (*at) (*at)->updateObjectAtIndex((*at)->objectIndex - 1);
        }
        a->selectedObjectIds.clear();
        // Mode 1 is the one in which onTouchBegan accepts a touch on any challenge, selected or
        // not.
        a->touchMode = 1;
        if (a->currentHud) a->currentHud->resetScoreBar();
    }
    removeFromParentAndCleanup(true);
    release();
}

bool Challenge::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    GameApplication* a = app();
    if (!a || !isVillageEnable() || !islandSprite) return false;
    if (!Objects::onTouchBegan(touch, event)) return false;
    const engine::Vec2 at = touch->getLocation();
    // objectTouchTaken is shared by the island's objects: once one of them has claimed the touch,
    // this one lets it pass.
    if (a->objectTouchTaken || !Objects::checkSpriteTouch(islandSprite, at)) return false;
    const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(at);
    // A hit on the tiles is enough, and so is one on the picture itself, so parts of the island
    // that rise above its tiles can be touched too.
    if (!isTiledTouched(tile) && !Objects::detect_alpha(islandSprite, at, artFolder + imageName))
        return false;
    // In mode 7 only the challenge already selected takes the touch; in any other mode but 1 it is
    // refused.
    if (a->touchMode == 1 || (a->touchMode == 7 && isSelectObjectSelf())) {
        a->objectTouchTaken = true;
        return true;
    }
    return false;
}

void Challenge::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    Objects::onTouchMoved(touch, event);
}

void Challenge::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    Objects::onTouchEnded(touch, event);
}

void Challenge::onTouchCancelled(engine::Touch*, engine::Event*) {}

void Challenge::alertViewCallBack(int alertTag, int buttonIndex) {
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

// ---- definitions and art

namespace {

constexpr char kDefinitionText[] = "Images/Challenge/challenge-database.txt";
constexpr char kChallengeMarker[] = "\"challenge\"";
constexpr char kFallbackImage[] = "Images/Button/btn-breed-start.png";

// The challenge id of a definition line: the first value after its first "(". Empty, with a log
// line, when there is none.
std::optional<int> challengeIdOfLine(const std::string& line, size_t lineNumber) {
    // A line whose value list starts "(301,2," gives 301. If no comma follows, the rest of the
    // line is read instead, and its leading number counts.
    const size_t open = line.find('(');
    if (open == std::string::npos) {
        engine::log("Challenge: definition line %zu names \"challenge\" without a value list; skipped",
                    lineNumber);
        return std::nullopt;
    }
    const std::string rest = line.substr(open + 1);
    const std::optional<int> id = db::parseLeadingInt(rest.substr(0, rest.find(',')));
    // 0 is what a missing row reads as, so a challenge keyed 0 or below could never be found.
    if (!id || *id < 1) {
        engine::log("Challenge: definition line %zu has no challenge id after \"(\"; skipped", lineNumber);
        return std::nullopt;
    }
    return id;
}

}  // namespace

void Challenge::loadDatabaseFromText() {
    GameApplication* a = app();
    if (!a || !a->UserDatabase) return;
    // The package's own file, read only; nothing of the player's folder takes part.
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kDefinitionText);
    if (path.empty()) {
        engine::log("Challenge: no challenge definitions in the package");
        return;
    }
    const std::vector<std::string> lines = GameApplication::loadFileString(path);
    // One import, one transaction: a run of the text is stored whole or not at all.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(kChallengeMarker) == std::string::npos) continue;
            const std::optional<int> id = challengeIdOfLine(lines[i], i + 1);
            if (!id) continue;
            // A missing id comes back as a row with id 0. The first missing one runs the whole
            // text, so the ids it adds are found on the later lines and the text is not run again
            // for them.
            if (DBChallenge::create(*id)->challengeid != 0) continue;
            // Rows already there refuse their insert on the key, so only what is missing is added.
            a->executeQuery(lines);
            // Reloaded after the insert so that the challenge resources take in the new rows.
            a->reloadAllChallengeResources();
        }
    });
}

std::string Challenge::challengeImageName(const std::string& fileName, int challengeid) {
    const std::string asset =
        GlobalConstants::ChallengePath + "Challenge-" + std::to_string(challengeid) + "/" + fileName;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(asset);
    // An image that is not in the package is replaced by a stock button picture, so callers get a
    // name to load in either case.
    return path.empty() ? kFallbackImage : path;
}
