/*
 * Builds the common frame of the game's panels: dark layer, background, bars, close and back
 * buttons, title and touch handling. An init method decides how much is set up, and the load
 * methods then add pieces placed by the size and background present at that moment. The size
 * therefore has to be set first, and the background loaded before the title. The small-window
 * variant also closes when a touch ends outside the background. The player's name and avatar id
 * are kept in the user defaults, apart from any panel.
 */
#include "ui/StorePanel.h"

#include <utility>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "ui/ScrollableButton.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

// Both keys name values already saved on devices; under a changed key the getters would answer
// their defaults again.
const char* const kProfileNameKey = "profileNameKey";
const char* const kProfileCharacterIdKey = "profileCharacterId";

std::string storeImage(const char* file) {
    return GlobalConstants::StorePath + file;
}

}  // namespace

StorePanel::~StorePanel() = default;

bool StorePanel::initCommon() {
    if (!Node::init()) return false;
    // Null means that no background is loaded, which the small-window touch test and loadTitle
    // both check for.
    background = nullptr;
    application = GameApplication::sharedApplication();
    return true;
}

bool StorePanel::init() {
    if (!initCommon()) return false;
    // Comes before loadBackGroundColor, which takes the dark layer's size from the panel.
    setContentSize(UiMetrics::winSize());
    loadBackGroundColor();
    setTouchEnable();
    return true;
}

bool StorePanel::initWithSmallWindow() {
    if (!initCommon()) return false;
    setContentSize(UiMetrics::winSize());
    loadBackGroundColor();
    // These handlers replace the plain ones of init(): they claim a touch anywhere and decide at
    // its end whether to close.
    UiTouch::listen(this, true, &StorePanel::onTouchBeganSmallWindow, &StorePanel::onTouchMovedSmallWindow,
                    &StorePanel::onTouchEndedSmallWindow, &StorePanel::onTouchCancelledSmallWindow);
    return true;
}

// Sets no size, dark layer or touch handling; the derived panel has to do this itself, the size
// first, as SpeakerPanel does.
bool StorePanel::initWithCustomContentSize() {
    return initCommon();
}

void StorePanel::loadBackGroundColor() {
    const engine::Size size = getContentSize();
    colorBackground = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height);
    colorBackground->setName("colorBackground");
    // 127 of 255 leaves the black layer about half transparent. Order -1 keeps it under the
    // panel's other pieces.
    colorBackground->setOpacity(127);
    addChild(colorBackground, -1);
}

void StorePanel::setTouchEnable() {
    UiTouch::listen(this, true, &StorePanel::onTouchBegan, &StorePanel::onTouchMoved,
                    &StorePanel::onTouchEnded, &StorePanel::onTouchCancelled);
}

// Claims only touches inside the panel's own box, so a panel smaller than the screen does not
// claim those beside it.
bool StorePanel::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

void StorePanel::onTouchMoved(engine::Touch*, engine::Event*) {}
void StorePanel::onTouchEnded(engine::Touch*, engine::Event*) {}
void StorePanel::onTouchCancelled(engine::Touch*, engine::Event*) {}

bool StorePanel::onTouchBeganSmallWindow(engine::Touch*, engine::Event*) {
    // A touch that starts outside the window must be claimed too, or its end would not arrive to
    // close the panel.
    return true;
}

void StorePanel::onTouchMovedSmallWindow(engine::Touch*, engine::Event*) {}

void StorePanel::onTouchEndedSmallWindow(engine::Touch* touch, engine::Event*) {
    // Only the place where the touch ends counts, so a drag from inside to outside closes the
    // panel as well. The point is converted to the panel's space, in which the background's
    // position is given.
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    engine::Rect window;
    if (background) {
        // The background is taken as anchored at its centre.
        const engine::Size size = background->getContentSize();
        const float sx = background->getScaleX();
        const float sy = background->getScaleY();
        const engine::Vec2 at = background->getPosition();
        // A background of 400 by 300 at scale 0.5 and position (480, 320) gives a window from
        // (380, 245), 200 wide and 150 high. A touch ending at (600, 320) lies outside it.
        window = engine::Rect(at.x - sx * size.width / 2, at.y - sy * size.height / 2, sx * size.width,
                              sy * size.height);
    } else {
        // Without a background the whole panel counts as the window.
        const engine::Size size = getContentSize();
        window = engine::Rect(0, 0, size.width, size.height);
    }
    // Stays the last statement, because the removal may free the panel.
    if (!window.containsPoint(p)) removeFromParentAndCleanup(true);
}

void StorePanel::onTouchCancelledSmallWindow(engine::Touch*, engine::Event*) {}

void StorePanel::loadBackGround() {
    loadBackGround(storeImage("bg-store.png"));
}

void StorePanel::loadBackGround(const std::string& image) {
    const engine::Size win = UiMetrics::winSize();
    background = engine::Sprite::create(image);
    const engine::Size size = background->getContentSize();
    // Stretched to the window: the proportions are not kept.
    background->setScale(win.width / size.width, win.height / size.height);
    background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(background, 0);
}

void StorePanel::loadSmallBackground() {
    loadSmallBackground(storeImage("bg-store.png"));
}

void StorePanel::loadSmallBackground(const std::string& image) {
    const engine::Size win = UiMetrics::winSize();
    background = engine::Sprite::create(image);
    // One scale for both axes keeps the proportions, so the window around the picture may stay
    // uncovered, and a touch ending there closes a small-window panel.
    background->setScale(UiMetrics::scale());
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);
}

void StorePanel::loadTopBar() {
    loadTopBar(storeImage("top-bar.png"));
}

void StorePanel::loadTopBar(const std::string& image) {
    const engine::Size win = UiMetrics::winSize();
    topBar = engine::Sprite::create(image);
    const engine::Size size = topBar->getContentSize();
    // The width alone sets the scale, and the height follows. For a window 960 wide and a picture
    // of 640 by 80, k is 1.5 and the bar is 120 high; in a panel 640 high its centre lies at 580,
    // with its top edge on the panel's.
    const float k = win.width / size.width;
    topBar->setScale(k);
    topBar->setPosition(getContentSize().width / 2, getContentSize().height - k * size.height / 2);
    addChild(topBar, 1);
}

void StorePanel::loadBottomBar() {
    // The footer uses the header's picture.
    loadBottomBar(storeImage("top-bar.png"));
}

void StorePanel::loadBottomBar(const std::string& image) {
    const float s = UiMetrics::scale();
    bottomBar = engine::Sprite::create(image);
    // Unlike the top bar, this one takes the UI scale and is not fitted to the window's width.
    bottomBar->setScale(s);
    bottomBar->setPosition(getContentSize().width / 2, s * bottomBar->getContentSize().height / 2);
    addChild(bottomBar, 0);
}

void StorePanel::loadCrossButton() {
    loadCrossButton(storeImage("btn-cross.png"));
}

void StorePanel::loadCrossButton(const std::string& image) {
    const float s = UiMetrics::scale();
    crossButton = createButton(image);
    crossButton->setScale(s);
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    auto* menu = engine::Menu::create(crossButton);
    menu->setName("menuCross");
    // Menu items are placed from the window's centre.
    const float b = crossButton->getScale();
    // With a safe width of 960, a panel height of 640, a button of 60 by 60 and s 1, the offset is
    // (445, 285). In a 960 by 640 window that is (925, 605) from the corner, leaving 5 to the
    // edges.
    const engine::Size item = crossButton->getContentSize();
    crossButton->setPosition(UiMetrics::safeArea().size.width / 2 - b * item.width / 2 - 5 * s,
                             getContentSize().height / 2 - b * item.height / 2 - 5 * s);
    addChild(menu, 15);
}

void StorePanel::loadScrollCrossButton() {
    const float s = UiMetrics::scale();
    const std::string image = storeImage("btn-cross.png");
    scrollCrossButton = ScrollableButton::create(image, image);
    // When the button cannot be made, the panel simply goes without it.
    if (!scrollCrossButton) return;
    scrollCrossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    // Its content size already carries the scale; its own scale stays 1.
    const float b = scrollCrossButton->getScale();
    const engine::Size size = scrollCrossButton->getContentSize();
    // The button is a direct child, so it is placed from the panel's corner and not from the
    // centre: the numbers of loadCrossButton give (925, 605) at once.
    scrollCrossButton->setPosition(UiMetrics::safeArea().size.width - b * size.width / 2 - 5 * s,
                                   getContentSize().height - b * size.height / 2 - 5 * s);
    addChild(scrollCrossButton, 15);
}

void StorePanel::loadBackButton() {
    const float s = UiMetrics::scale();
    backButton = createButton(storeImage("btn-back.png"));
    backButton->setScale(s);
    backButton->setCallback([this](engine::Ref* sender) { backCallBack(sender); });
    auto* menu = engine::Menu::create(backButton);
    // The item stays at the menu's origin and the menu itself is moved, so the position below
    // counts from the panel's corner, unlike in loadCrossButton.
    backButton->setPosition(engine::Vec2::ZERO);
    const engine::Size item = backButton->getContentSize();
    menu->setPosition(UiMetrics::safeArea().origin.x + s * item.width / 2 + 5 * s,
                      getContentSize().height - s * item.height / 2 - 5 * s);
    addChild(menu, 1);
}

void StorePanel::loadTitle(const std::string& text) {
    // A repeated call only changes the text, as long as the label is still found in the panel;
    // otherwise a new one is built.
    if (titleLabel && GameApplication::isContainObject(this, titleLabel)) {
        titleLabel->setString(text);
        return;
    }
    const float s = UiMetrics::scale();
    titleLabel = createLabelForGoal(text, 28 * s);
    const float width =
        background ? background->getScaleX() * background->getContentSize().width : getContentSize().width;
    // Leaves 100 s free on each side: a background 960 wide at s 1 gives a title box of 760 by 74.
    titleLabel->setDimensions(width - 200 * s, 74 * s);
    titleLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The box's top edge meets the top of the panel.
    titleLabel->setPosition(getContentSize().width / 2, getContentSize().height - 37 * s);
    addChild(titleLabel, 1);
    titleLabel->setString(text);
}

void StorePanel::crossCallBack(engine::Ref*) {
    // The call is virtual, so a derived panel's own removal work runs too, such as SpeakerPanel
    // clearing its slot.
    removeFromParentAndCleanup(true);
}

void StorePanel::backCallBack(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

std::string StorePanel::getPlayerName() {
    // Answers "Player1" until a name has been stored.
    return engine::UserDefault::getInstance()->getStringForKey(kProfileNameKey, "Player1");
}

void StorePanel::setPlayerName(std::string name) {
    engine::UserDefault::getInstance()->setStringForKey(kProfileNameKey, name);
}

// Answers 1 until an id has been stored. Neither this nor the setter checks the range, so a caller
// that looks something up by the id has to do so.
int StorePanel::getSelectAvatarId() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kProfileCharacterIdKey, 1);
}

void StorePanel::setSelectAvatarId(int id) {
    engine::UserDefault::getInstance()->setIntegerForKey(kProfileCharacterIdKey, id);
}
