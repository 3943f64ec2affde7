/*
 * Shows the player's name, avatar and level, and pays for promo codes and hidden names. Everything
 * that must move clear of the keyboard hangs on contentNode, which slides up for promo entry and
 * back afterwards. Both text fields report to textFieldEvent: typing updates the copies in
 * playerName and promoText, and losing the keyboard saves the name or tries the code. Rewards go
 * through database steps, while other panels and fly-ins are reached through PanelHooks. The
 * profile on screen is kept in a shared slot that sharedManager reads.
 */
#include "ui/PlayerProfile.h"

#include <cstdlib>

#include "bridges/config/BuildSettings.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "ui/PanelButtons.h"
#include "ui/PanelHooks.h"
#include "ui/SelectAvatar.h"
#include "ui/UiMetrics.h"

namespace {

constexpr float kMoveSeconds = 0.5f;
// This id and the next go to the HUD's panel router and must match the ones it knows.
constexpr int kAvatarPanel = 903;
constexpr int kDragonBookPanel = 701;
constexpr const char* kPromoPlaceholder = "Enter Promo";

// Returns the slot itself by reference, so assigning to the result changes which profile counts as
// open.
PlayerProfile*& openProfile() {
    return PanelButtons::shownPanel<PlayerProfile>("PlayerProfile");
}

std::string profileImage(const char* file) {
    return GlobalConstants::StorePath + "PlayerProfile/" + file;
}

std::vector<std::string> buildHiddenNames() {
    std::vector<std::string> names;
    // The list has no length; a null pointer marks its end and must stay last.
    for (const char* const* name = BuildSettings::kHiddenPlayerNames; *name; ++name)
        names.emplace_back(*name);
    return names;
}

// The size is not multiplied by the UI scale because both fields sit inside a button that is
// already scaled; scaling here would count twice.
engine::TextField* makeField(const std::string& text, float size) {
    engine::TextField* field = engine::TextField::create(text, "fonts/Verdana Bold.ttf", size);
    // Set as real content too, so getString returns this text before anything is typed.
    field->setString(text);
    field->setCursorEnabled(true);
    field->setCursorChar('|');
    field->setTextColor(engine::Color4B(255, 255, 255, 255));
    return field;
}

}  // namespace

// Names are compared after GameApplication::capitalize and a length test of 5, so an entry matches
// only if it is spelt as that call returns it and is 5 bytes long.
std::vector<std::string> PlayerProfile::hiddenPlayerNames = buildHiddenNames();

PlayerProfile* PlayerProfile::create() {
    return engine::createWith<PlayerProfile>();
}

// Null while no profile is open.
PlayerProfile* PlayerProfile::sharedManager() {
    return openProfile();
}

PlayerProfile::~PlayerProfile() {
    // The test keeps a newer profile's entry when an older one is destroyed late.
    if (openProfile() == this) openProfile() = nullptr;
}

void PlayerProfile::removeFromParentAndCleanup(bool cleanup) {
    // Cleared on removal as well as in the destructor, since a retained panel can live on after it
    // leaves the screen.
    if (openProfile() == this) openProfile() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// Entries count from 1 and the array from 0; an entry outside 1 to kPromoCount gives an empty
// string.
std::string PlayerProfile::promoCode(int entry) {
    return entry >= 1 && entry <= kPromoCount ? BuildSettings::kPromoCodes[entry - 1] : "";
}

// The text is "type,amount" and grows by 50 an entry: entry 3 gives "2,150".
std::string PlayerProfile::promoReward(int entry) {
    return entry >= 1 && entry <= kPromoCount ? "2," + std::to_string(50 * entry) : "";
}

// This key marks a code as used in the stored settings; changing its spelling would make used
// codes payable again.
std::string PlayerProfile::promoRedeemedKey(int entry) {
    return "promoCodeRedeemed_" + std::to_string(entry);
}

// The order matters: contentNode must exist before anything is added to it, the background before
// loadName and loadOthers measure it, and avatarId must be read before loadCharacter picks the
// picture.
bool PlayerProfile::init() {
    if (!initWithSmallWindow()) return false;
    setName("PlayerProfile");
    openProfile() = this;
    contentNode = engine::Node::create();
    contentNode->setName("contentNode");
    addChild(contentNode);
    loadBackGroundColor();

    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    background = engine::Sprite::create(profileImage("bg-player-info.png"));
    background->setName("imgBackground");
    background->setScale(s);
    background->setPosition(win.width / 2, win.height / 2);
    contentNode->addChild(background);
    const float bgW = background->getContentSize().width * s;
    const float bgH = background->getContentSize().height * s;

    crossButton = createButton(GlobalConstants::StorePath + "btn-cross.png");
    crossButton->setName("btnCross");
    crossButton->setScale(s);
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    auto* crossMenu = engine::Menu::create(crossButton);
    crossMenu->setName("menuCross");
    const engine::Size cross = crossButton->getContentSize();
    // Counted from the menu's origin at the window's centre. At scale 1, a background 600 wide and
    // a cross 60 wide give x = 300 - 30 - 5 = 265.
    crossButton->setPosition(bgW / 2 - cross.width * s / 2 - 5 * s, bgH / 2 - cross.height * s / 2 - 5 * s);
    contentNode->addChild(crossMenu, 15);

    loadName();
    avatarId = getSelectAvatarId();
    loadCharacter();
    loadPromo();
    loadOthers();
    return true;
}

void PlayerProfile::loadName() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float bgH = background->getContentSize().height * background->getScaleY();
    nameButton = createButton(profileImage("btn-player-edit-name.png"));
    nameButton->setName("btnName");
    nameButton->setScale(s);
    nameButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    nameButton->setPosition(win.width / 2 + 30 * s, win.height / 2 + bgH / 2 - 100 * s);
    nameButton->setCallback([this](engine::Ref* sender) { nameChangeCallBack(sender); });
    auto* menu = engine::Menu::create(nameButton);
    menu->setName("menuName");
    // With the menu at the corner, the button's position above is in window coordinates, unlike
    // the cross, which counts from the centre.
    menu->setPosition(0, 0);
    contentNode->addChild(menu);

    playerName = getPlayerName();
    nameField = makeField(playerName, 22);
    nameField->setName("txtName");
    const engine::Size b = nameButton->getContentSize();
    // In the button's own unscaled coordinates, 40 left of its middle; the field follows the
    // button's place and scale.
    nameField->setPosition(b.width / 2 - 40, b.height / 2);
    nameField->setEventHandler(
        [this](engine::Ref* sender, engine::TextField::EventType event) { textFieldEvent(sender, event); });
    nameButton->addChild(nameField);
}

void PlayerProfile::loadPromo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The call fills promoButton through its last argument, and the field below is measured
    // against that button and added to it.
    promoMenu = PanelButtons::menuWithButton(
        profileImage("btn-promo-code.png"), "btnPromo",
        [this](engine::Ref* sender) { promoCodeCallBack(sender); }, &promoButton);
    promoMenu->setPosition(win.width / 2, win.height / 2 - 130 * s);
    contentNode->addChild(promoMenu, 1);

    // The placeholder counts as text: closing the keyboard without typing still slides the content
    // back, and the lookup then decides on this text like any other.
    promoText = kPromoPlaceholder;
    promoField = makeField(promoText, 16);
    promoField->setName("txtPromo");
    const engine::Size b = promoButton->getContentSize();
    promoField->setPosition(b.width / 2 + 40, b.height / 2);
    promoField->setEventHandler(
        [this](engine::Ref* sender, engine::TextField::EventType event) { textFieldEvent(sender, event); });
    promoButton->addChild(promoField);
}

// May run again for a new avatar: the old sprite is taken out and a new one added, while the
// choose button is made once.
void PlayerProfile::loadCharacter() {
    if (avatarSprite && GameApplication::isContainObject(contentNode, avatarSprite))
        contentNode->removeChild(avatarSprite, true);
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    avatarSprite = engine::Sprite::create(SelectAvatar::avatarImage(avatarId));
    avatarSprite->setName("imgAvatar");
    avatarSprite->setScale(1.5f * s);
    avatarSprite->setPosition(win.width / 2, win.height / 2 + 50 * s);
    contentNode->addChild(avatarSprite);

    // The name comes from menuWithButton, which turns "btnChooseAvatar" into "menuChooseAvatar".
    // Renaming the button without this line would stack another button on each reload.
    if (contentNode->getChildByName("menuChooseAvatar")) return;
    auto* menu = PanelButtons::menuWithButton(profileImage("btn-choose-avatar.png"), "btnChooseAvatar",
                                              [this](engine::Ref* sender) { chooseAvatarCallBack(sender); });
    menu->setPosition(win.width / 2, win.height / 2 - 45 * s);
    contentNode->addChild(menu, 1);
}

void PlayerProfile::loadOthers() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float bgW = background->getContentSize().width * background->getScaleX();
    const float bgH = background->getContentSize().height * background->getScaleY();
    DBUserInfo* user = DBUserInfo::sharedManager();
    // Without a user record the level reads 0.
    engine::Label* level =
        createLabelForGoal("Player Level: " + std::to_string(user ? user->levelid : 0), 22 * s);
    level->setName("lblPlayerLevel");
    level->setTextColor(engine::Color4B(138, 82, 53, 255));
    level->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    level->setPosition(win.width / 2 - bgW / 2 + 120 * s, win.height / 2 - bgH / 2 + 40 * s);
    contentNode->addChild(level);

    engine::MenuItemSprite* book = nullptr;
    auto* menu = PanelButtons::menuWithButton(
        GlobalConstants::StorePath + "DragonBook/btn-dragon-book.png", "btnDragonBook",
        [this](engine::Ref* sender) { dragonBookCallBack(sender); }, &book);
    const engine::Size b = book->getContentSize();
    // Half the button's scaled size plus 10 s keeps the whole button inside the background's lower
    // right corner.
    menu->setPosition(win.width / 2 + bgW / 2 - b.width * s / 2 - 10 * s,
                      win.height / 2 - bgH / 2 + b.height * s / 2 + 10 * s);
    contentNode->addChild(menu, 1);
}

// Swaps the picture on the existing sprite, whereas loadProfileAvatar replaces the sprite.
void PlayerProfile::resetCharacter() {
    avatarId = getSelectAvatarId();
    if (avatarSprite) avatarSprite->setTexture(SelectAvatar::avatarImage(avatarId));
}

void PlayerProfile::loadProfileAvatar() {
    avatarId = getSelectAvatarId();
    loadCharacter();
}

void PlayerProfile::nameChangeCallBack(engine::Ref*) {
    // The copy is refreshed before the keyboard opens, so closing it without typing saves the text
    // the field already shows.
    playerName = nameField->getString();
    nameField->attachWithIME();
}

void PlayerProfile::moveContent(const engine::Vec2& to) {
    // A slide still under way is stopped first, or two moves would pull the node at once. The new
    // one starts wherever the node is and takes the full half second.
    contentNode->stopAllActions();
    contentNode->runAction(engine::MoveTo::create(kMoveSeconds, to));
}

void PlayerProfile::promoCodeCallBack(engine::Ref*) {
    // Up by half a window, which lifts the promo button clear of the lower half: at scale 1 in a
    // window 960 high it goes from y 350 to 830.
    moveContent(engine::Vec2(0, UiMetrics::winSize().height / 2));
    promoText = promoField->getString();
    promoField->attachWithIME();
}

void PlayerProfile::chooseAvatarCallBack(engine::Ref*) {
    PanelHooks::openPanel(kAvatarPanel);
}

void PlayerProfile::dragonBookCallBack(engine::Ref*) {
    // Removal can drop the last reference, so this one keeps the panel alive until the router has
    // been called. The profile leaves first, so its slot is empty when the next panel opens.
    retain();
    removeFromParentAndCleanup(true);
    PanelHooks::openPanel(kDragonBookPanel);
    release();
}

void PlayerProfile::textFieldEvent(engine::Ref* sender, engine::TextField::EventType event) {
    using Event = engine::TextField::EventType;
    // One handler serves both fields and tells them apart by the sender.
    if (sender == nameField) {
        if (event == Event::InsertText || event == Event::DeleteBackward) {
            playerName = nameField->getString();
        } else if (event == Event::Detach && !playerName.empty()) {
            // Saved when the keyboard closes, not at each key. An emptied name never gets here, so
            // the stored one stays.
            setPlayerName(playerName);
            checkHiddenName(playerName, hiddenPlayerNames);
        }
    } else if (sender == promoField) {
        if (event == Event::InsertText || event == Event::DeleteBackward) {
            promoText = promoField->getString();
        } else if (event == Event::Detach && !promoText.empty()) {
            moveContent(engine::Vec2(0, 0));
            givePromoCodeReward();
        }
    }
}

bool PlayerProfile::checkHiddenName(const std::string& name, const std::vector<std::string>& names) {
    const std::string capitalised = GameApplication::capitalize(name);
    // Counts bytes after capitalising, so a name of 4 or 6 bytes is turned away before the list is
    // searched.
    if (capitalised.size() != 5) return false;
    for (const auto& hidden : names) {
        if (capitalised != hidden) continue;
        db::runStep([] { DBResources::addResource(std::string(kHiddenNameReward)); });
        // True means the name matched; the outcome of the payment step is not passed on.
        return true;
    }
    return false;
}

// The comparison is exact, so case and spaces count. On a match promoIndex is set from 0, one
// below the entry number; on a miss it keeps its old value.
bool PlayerProfile::isPromoCodeFound(const std::string& text) {
    for (int entry = 1; entry <= kPromoCount; ++entry) {
        if (text != promoCode(entry)) continue;
        promoIndex = entry - 1;
        return true;
    }
    return false;
}

void PlayerProfile::givePromoCodeReward() {
    if (!isPromoCodeFound(promoText)) return;
    const int entry = promoIndex + 1;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // A code already used ends here with no payment, fly-in or message.
    if (settings->getBoolForKey(promoRedeemedKey(entry), false)) return;
    const std::string reward = promoReward(entry);
    // The gems and the code's mark are one step: never paid twice, never marked unpaid.
    if (!db::runStep([&] {
            DBResources::addResource(reward);
            // Written through StepSettings and not the settings object above, so that the mark
            // belongs to the same step as the gems.
            db::StepSettings::setBoolForKey(promoRedeemedKey(entry), true);
        })) {
        engine::log("PlayerProfile: promo code %d could not be paid; it stays unused", entry);
        return;
    }
    // Reached only after the step succeeded, so no fly-in shows for an unpaid code. "2,100" yields
    // one item with the parts "2" and "100"; the first picks the fly-in's type, and an item
    // without exactly two parts is passed over.
    for (const auto& item : GameApplication::componentSeparatedByString(reward, ";")) {
        const auto parts = GameApplication::componentSeparatedByString(item, ",");
        if (parts.size() != 2) continue;
        engine::Node* flyIn = PanelHooks::createFlyIn(std::atoi(parts[0].c_str()), promoMenu->getPosition());
        // Added to the panel and not to contentNode, so it does not move with the content sliding
        // back. It is null when no fly-in could be made.
        if (flyIn) addChild(flyIn, 10);
    }
}
