/*
 * Turns the selected island object into a target, then builds a window around its running timer
 * and reads that timer again once a second. loadTarget comes first, because it fills the texts and
 * icon names that the drawing methods use. The tick, the gem button and the video reward each
 * check whether the timer has ended and then close through closeEnded. Closing goes through
 * removeFromParentAndCleanup, which stops the tick and gives up the video reward. The target is
 * retained from the end of loadTarget until the destructor.
 */
#include "panels/InstantPanel.h"

#include <cstdlib>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "farm/BreedLab.h"
#include "farm/Farm.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "island/OuterDecor.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The entry at `index` of an island object list, null outside it.
template <class List>
auto entryAt(List& list, int index) -> decltype(list[0].get()) {
    // An index equal to the size is already outside: with three entries, 2 gives the last one and
    // 3 gives null.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// Keeps the bounds of entryAt, but this list holds plain pointers, so the element itself is
// returned.
Objects* objectAt(const std::vector<Objects*>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

// Content size times the node's own scale. A parent's scale is not included, so compare only nodes
// that share a parent scale.
engine::Size scaledSize(const engine::Node* node) {
    return {node->getContentSize().width * node->getScaleX(),
            node->getContentSize().height * node->getScaleY()};
}

// `battle` picks which of the two StorePanel label makers is used. A zero box is passed for texts
// whose own width matters, such as the price that the gem is placed beside.
engine::Label* whiteLabel(const std::string& text, float size, float boxWidth, float boxHeight,
                          engine::TextHAlignment align, bool battle = true) {
    engine::Label* label =
        battle ? StorePanel::createBattleLabel(text, size) : StorePanel::createLabel(text, size);
    label->setDimensions(boxWidth, boxHeight);
    label->setAlignment(align, engine::TextVAlignment::Center);
    label->setColor(engine::Color3B::WHITE);
    return label;
}

const char* kImages = "Images/Store/InstantPanel/";

}  // namespace

InstantPanel* InstantPanel::create() {
    return engine::createWith<InstantPanel>();
}

// Pairs with the retain in loadTarget. targetObject is set only right before that retain, so a
// panel whose target was refused has nothing to release.
InstantPanel::~InstantPanel() {
    if (targetObject) targetObject->release();
}

bool InstantPanel::init() {
    if (!initWithSmallWindow()) return false;
    setName("InstantPanel");
    GameApplication* a = app();
    if (a) {
        a->currentPanelName = "InstantPanel";
        if (a->currentHud) a->currentHud->updateUserInfo(a->currentPanelName);
    }
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("InstantPanel::Open", "0", "0", 1);

    const float s = UiMetrics::scale();
    loadSmallBackground(std::string(kImages) + "bg-store-instant.png");
    loadCrossButton();
    // Menu items count from the window's centre: inside the background's top-right corner.
    const engine::Size box = scaledSize(background);
    // The button is 10s in from the side but 35s down from the top, both measured from its own
    // edges.
    const engine::Size cross = scaledSize(crossButton);
    crossButton->setPosition(box.width / 2 - cross.width / 2 - 10 * s,
                             box.height / 2 - cross.height / 2 - 35 * s);
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B::WHITE);
        // 127 of 255 is about half opacity, so what lies behind the white layer still shows
        // through.
        colorBackground->setOpacity(127);
        colorBackground->setPositionY(colorBackground->getPositionY() - 44 * s);
    }

    // A refused target is not a failed init: the window still opens. No tick is scheduled then,
    // since loadInstantInfo does that, and the callbacks return early because targetObject stays
    // null.
    if (!loadTarget()) return true;
    loadInstantInfo();
    // Each kind adds its own block of gains beside the common timer part. loadTarget has already
    // refused any type without a case here.
    switch (targetType) {
        case 1:
            loadFarmEarningInfo();
            break;
        case 3:
            loadHabitatEarningInfo();
            break;
        case 9:
            loadOuterDecorEarningInfo();
            break;
        case 11:
            loadNurseryEarningInfo();
            break;
        case 12:
            loadBreedlabEarningInfo();
            break;
        default:
            break;
    }
    return true;
}

bool InstantPanel::loadTarget() {
    GameApplication* a = app();
    if (!a) return false;
    // Only a selection of exactly two numbers replaces the defaults; with one or three numbers,
    // type and index keep the values they had.
    if (a->selectedObjectIds.size() == 2) {
        targetType = a->selectedObjectIds[0];
        targetIndex = a->selectedObjectIds[1];
    }
    const int i = targetIndex;
    Objects* target = nullptr;
    switch (targetType) {
        case 1: {
            // A dynamic_cast of null gives null, so an index outside the list and an object of
            // another class both end at the test below.
            auto* farm = dynamic_cast<Farm*>(objectAt(a->farmObjects, i));
            activeProduct = entryAt(a->farmProducts, i);
            productInfo = entryAt(a->farmProductInfos, i);
            // The crop's product and level row are needed as well, because the name, icon and
            // gains below are read through them.
            if (!farm || !activeProduct || !productInfo || !farm->cropProduct || !farm->cropLevelRow)
                return false;
            target = farm;
            titleText = "Complete growing food";
            iconName = Objects::getIconName(farm->cropProduct.get());
            productName = farm->cropProduct->name;
            earningIconName = "Images/Resources/r-3.png";
            earningText = "Food gained";
            earningValueText = "+" + std::to_string(farm->cropLevelRow->capacity);
            experienceValueText = "+" + std::to_string(farm->cropLevelRow->experience);
            break;
        }
        case 3:
        case 9: {
            // Both kinds show the same facts, so one flag picks the lists and the title. Each list
            // must be the one that matches the type, as the same index is used in all three.
            const bool habitat = targetType == 3;
            target = objectAt(habitat ? a->habitatObjects : a->obstacleObjects, i);
            activeProduct = entryAt(habitat ? a->habitatProducts : a->obstacleProducts, i);
            productInfo = entryAt(habitat ? a->habitatProductInfos : a->obstacleProductInfos, i);
            // The cast only tests the class here. instantCallBack relies on this test when it
            // later uses static_cast by targetType.
            if (habitat ? !dynamic_cast<Habitat*>(target) : !dynamic_cast<OuterDecor*>(target)) return false;
            if (!activeProduct || !productInfo) return false;
            titleText = (habitat ? "Complete Construct " : "Complete removing ") + productInfo->name;
            iconName = Objects::getIconName(productInfo);
            productName = productInfo->name;
            experienceValueText = "+" + std::to_string(productInfo->experience);
            break;
        }
        case 11: {
            auto* nursery = dynamic_cast<Nursery*>(objectAt(a->nurseryObjects, i));
            // The rows play two parts in a nursery: icon and name on the left come from the
            // nursery's own row, while activeProduct and productInfo are those of the egg being
            // hatched.
            DBProduct* nurseryInfo = entryAt(a->nurseryProductInfos, i);
            if (!nursery || !nurseryInfo) return false;
            target = nursery;
            // The position is kept because hatchInstantCallback needs it to know which egg to
            // finish.
            eggPosition_ = nursery->instantEggPosition;
            activeProduct = nursery->eggAt(eggPosition_);
            eggInfo_ = productInfo = nursery->eggInfoAt(eggPosition_);
            if (!activeProduct || !productInfo) return false;
            titleText = "Complete Hatching";
            iconName = Objects::getIconName(nurseryInfo);
            productName = nurseryInfo->name;
            break;
        }
        case 12: {
            auto* lab = dynamic_cast<BreedLab*>(objectAt(a->breedLabObjects, i));
            activeProduct = entryAt(a->breedLabProducts, i);
            productInfo = entryAt(a->breedLabProductInfos, i);
            if (!lab || !activeProduct || !productInfo) return false;
            target = lab;
            titleText = "Complete Breeding";
            iconName = Objects::getIconName(productInfo);
            productName = productInfo->name;
            // May be null. The panel then still opens, and loadBreedlabEarningInfo leaves the
            // offspring out.
            offspringInfo_ = lab->offspring.get();
            break;
        }
        default:
            return false;
    }
    // One test for all kinds: the slot must lie from 0 to kSlots - 1. A failure here leaves
    // targetObject null although the texts are already filled, so targetObject is what tells
    // whether the panel has a target.
    if (target->instantSlot < 0 || target->instantSlot >= Objects::kSlots) return false;
    // An obstacle removes itself when its timer ends; the panel still reads its slot to the end.
    targetObject = target;
    targetObject->retain();
    return true;
}

// Without a target the answer is -1. A negative value also means an ended timer to
// updateInstantTimeLeft, while 0 still counts as running.
int InstantPanel::getTimeLeftValue() const {
    return targetObject ? targetObject->getInstantTimeLeft() : -1;
}

int InstantPanel::getTotalTime() const {
    return targetObject ? targetObject->getInstantTotalTime() : 0;
}

float InstantPanel::getProgressBarScaleFactor() const {
    return targetObject ? targetObject->getInstantProgressBarScaleFactor() : 0;
}

// A stored pointer is not enough to reuse the label: it must still be inside this panel. Otherwise
// a new one is made and the member replaced.
void InstantPanel::loadTitle(const std::string& text) {
    if (titleLabel && GameApplication::isContainObject(this, titleLabel)) {
        titleLabel->setString(text);
        return;
    }
    const float s = UiMetrics::scale();
    const engine::Size box = scaledSize(background);
    titleLabel = whiteLabel(text, 20 * s, box.width - 200 * s, 70 * s, engine::TextHAlignment::Center);
    titleLabel->setName("lblTitle");
    titleLabel->setPosition(background->getPositionX(), background->getPositionY() + box.height / 2 - 30 * s);
    addChild(titleLabel, 1);
}

void InstantPanel::loadInstantInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 c(win.width / 2, win.height / 2);
    // Read once, so the first time text and the first price come from the same second.
    const int left = getTimeLeftValue();
    loadTitle(GameApplication::capitalizeWord(titleText));

    auto* icon = engine::Sprite::create(iconName);
    icon->setName("imgIcon");
    icon->setScale(s);
    icon->setPosition(c.x - 180 * s, c.y + 30 * s);
    addChild(icon, 1);

    auto* frame = engine::Sprite::create(std::string(kImages) + "bg-instant-time.png");
    frame->setName("imgTimeFrame");
    frame->setScale(s);
    const engine::Size frameSize = scaledSize(frame);
    // Positions are centres, so half of each height is added to the 30s gap. An icon 100 high and
    // a frame 40 high at s = 1 give 50 + 30 + 20 = 100 below the icon's centre.
    frame->setPosition(icon->getPositionX(),
                       icon->getPositionY() - scaledSize(icon).height / 2 - 30 * s - frameSize.height / 2);
    addChild(frame, 1);

    timeProgressBar = engine::ProgressTimer::create(
        engine::Sprite::create(std::string(kImages) + "bg-instant-time-progress.png"));
    timeProgressBar->setName("barInstantTime");
    timeProgressBar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at x = 0 and the change rate of (1, 0) make the bar grow from its left end,
    // along its width only.
    timeProgressBar->setMidpoint(engine::Vec2(0, 0));
    timeProgressBar->setBarChangeRate(engine::Vec2(1, 0));
    timeProgressBar->setScale(s);
    timeProgressBar->setPosition(frame->getPosition());
    addChild(timeProgressBar, 1);

    auto* clock = engine::Sprite::create("Images/Store/Offer/bg-todays-offer-time-icon.png");
    clock->setScale(s);
    // The clock is centred 5s inside the frame's left edge, so it overlaps that edge.
    clock->setPosition(frame->getPositionX() - frameSize.width / 2 + 5 * s, frame->getPositionY());
    addChild(clock, 1);

    timeLeftLabel = whiteLabel(Objects::convertTimeToString(left), 14 * s, frameSize.width, frameSize.height,
                               engine::TextHAlignment::Center);
    timeLeftLabel->setName("lblInstantTime");
    timeLeftLabel->setPosition(frame->getPosition());
    addChild(timeLeftLabel, 1);

    auto* name = whiteLabel(productName, 20 * s, win.width, 30 * s, engine::TextHAlignment::Center);
    name->setName("lblProductName");
    name->setPosition(c.x, frame->getPositionY() - frameSize.height / 2 - 15 * s);
    addChild(name, 1);
    auto* speedUp = whiteLabel("Speed Up", 18 * s, win.width, 30 * s, engine::TextHAlignment::Center, false);
    speedUp->setName("lblSpeedUp");
    speedUp->setPosition(c.x, name->getPositionY() - 35 * s);
    addChild(speedUp, 1);
    auto* orLabel = whiteLabel("Or", 18 * s, win.width, 30 * s, engine::TextHAlignment::Center, false);
    orLabel->setName("lblOr");
    // Far enough below "Speed Up" that the buttons centred on "Or" (the video one pulsing to 1.1
    // times) stay clear of its letters.
    orLabel->setPosition(c.x, speedUp->getPositionY() - 55 * s);
    addChild(orLabel, 1);

    // The price and the gem sit in the button's own units (the button carries the scale).
    auto* finish = StorePanel::createButton(std::string(kImages) + "bg-instant-normal.png");
    finish->setName("btnInstantBucks");
    finish->setScale(s);
    finish->setCallback([this](engine::Ref* sender) { instantCallBack(sender); });
    const engine::Size fb = finish->getContentSize();
    bucksLabel =
        whiteLabel(std::to_string(Objects::bucksValueOfTime(left)), 16, 0, 0, engine::TextHAlignment::Center);
    bucksLabel->setDimensions(0, 0);
    bucksLabel->setName("lblInstantBucks");
    bucksLabel->setPosition(fb.width / 2, fb.height / 2);
    finish->addChild(bucksLabel, 1);
    auto* gem = engine::Sprite::create("Images/Resources/r-2.png");
    gem->setName("imgResource");
    // Makes the gem 20 button units wide: an image 80 wide gets scale 0.25. The test avoids a
    // division by zero. The gem has no position yet, as it depends on the price's width;
    // updateInstantTimeLeft sets it.
    if (gem->getContentSize().width > 0) gem->setScale(20 / gem->getContentSize().width);
    finish->addChild(gem, 1);

    auto* video = StorePanel::createButton(std::string(kImages) + "bg-play-video.png");
    video->setName("btnPlayVideo");
    video->setScale(s);
    video->setCallback([this](engine::Ref* sender) { instantPlayVideo(sender); });
    const engine::Size vb = video->getContentSize();
    auto* minutes = whiteLabel("-10m", 16, 0, 0, engine::TextHAlignment::Center);
    minutes->setDimensions(0, 0);
    minutes->setName("lblPlayVideo");
    minutes->setPosition(vb.width / 2 - 15, vb.height / 2);
    video->addChild(minutes, 1);
    // ScaleTo sets an absolute scale, so both targets carry s; with plain 1.1 and 1 the button
    // would lose its fit to the screen after the first pulse.
    video->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.8f, 1.1f * s), engine::ScaleTo::create(0.5f, s)})));

    // Side by side, 35s apart, with "Or" between them.
    const float y = orLabel->getPositionY() - c.y;
    // Menu items count from the window's centre, which is why c.y was taken off above. With a
    // button 120 wide and s = 1, x is -(17.5 + 60) = -77.5 and its right edge lies at -17.5; the
    // video button mirrors this on the other side.
    finish->setPosition(-(35 * s / 2 + fb.width * s / 2), y);
    video->setPosition(35 * s / 2 + vb.width * s / 2, y);
    auto* menu = engine::Menu::create(finish, video);
    menu->setName("menuInstant");
    addChild(menu, 1);

    // Fills the bar and places the gem now, not a second later. The panel has no parent during
    // init, so closeEnded would do nothing here; a timer that has already ended closes the panel
    // on a later tick.
    updateInstantTimeLeft();
    // The key must match the one in removeFromParentAndCleanup, or the tick would not be stopped
    // there.
    schedule([this](float dt) { updateInstantTime(dt); }, 1.0f, "updateInstantTime");
}

// The offset moves only the icon directly. Caption and amount are placed from the icon, so the row
// moves as a whole.
void InstantPanel::loadEarningRow(const std::string& image, const std::string& caption,
                                  const std::string& amount, engine::Vec2 offset, const std::string& name) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* icon = engine::Sprite::create(image);
    icon->setName("img" + name);
    // The icon becomes 50s wide whatever its image size, which keeps the texts of stacked rows in
    // line.
    if (icon->getContentSize().width > 0) icon->setScale(50 * s / icon->getContentSize().width);
    const engine::Size size = scaledSize(icon);
    icon->setPosition(win.width / 2 + size.width / 2 + 20 * s + offset.x, win.height / 2 + 80 * s + offset.y);
    addChild(icon, 1);
    // The left edge of both texts, which are anchored at x = 0. At s = 1 with no offset, the
    // icon's centre is 25 + 20 = 45 right of the middle, so the texts start at 45 + 25 + 5 = 75.
    const float x = icon->getPositionX() + size.width / 2 + 5 * s;
    auto* captionLabel = whiteLabel(caption, 16 * s, win.width, 30 * s, engine::TextHAlignment::Left);
    captionLabel->setName("lbl" + name);
    captionLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    captionLabel->setPosition(x, icon->getPositionY() + 7.5f * s);
    addChild(captionLabel, 1);
    auto* amountLabel = whiteLabel(amount, 16 * s, win.width, 30 * s, engine::TextHAlignment::Left);
    amountLabel->setName("lbl" + name + "Value");
    amountLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    amountLabel->setPosition(x, captionLabel->getPositionY() - 20 * s);
    addChild(amountLabel, 1);
}

void InstantPanel::loadExperience(engine::Vec2 offset) {
    loadEarningRow("Images/Resources/experience.png", "Experience gained", experienceValueText, offset,
                   "Experience");
}

void InstantPanel::loadFarmEarningInfo() {
    loadEarningRow(earningIconName, earningText, earningValueText, engine::Vec2(0, 0), "Earning");
    // The second row goes 60s lower, which leaves room for the 50s wide icon above it when that
    // image is square.
    loadExperience(engine::Vec2(0, -60 * UiMetrics::scale()));
}

// Shows what will hatch instead of a gain row: the egg's picture with its name 75s below the
// picture's centre.
void InstantPanel::loadNurseryEarningInfo() {
    if (!eggInfo_) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* egg = engine::Sprite::create(Objects::getEggName(eggInfo_->productid));
    egg->setName("imgEgg");
    egg->setScale(s);
    egg->setPosition(win.width / 2 + 160 * s, win.height / 2 + 30 * s);
    addChild(egg, 1);
    auto* name = whiteLabel(eggInfo_->name, 20 * s, win.width, 30 * s, engine::TextHAlignment::Center);
    name->setName("lblEggName");
    name->setPosition(win.width / 2 + 160 * s, win.height / 2 - 45 * s);
    addChild(name, 1);
}

void InstantPanel::loadBreedlabEarningInfo() {
    if (!offspringInfo_) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // The scale is stored as text. A stored "0.8" gives the actor 1.5 * 0.8 = 1.2.
    const float panelScale = std::strtof(offspringInfo_->storeScale.c_str(), nullptr);
    auto* offspring = SpineObject::create(SpineObject::getFileName(offspringInfo_, 1), 1.5f * panelScale);
    offspring->setName("spineOffspring");
    // The black tint shows the offspring as a dark shape; its name is written below it.
    offspring->setSpineColor(engine::Color3B::BLACK);
    offspring->startAnimation(1);
    offspring->setPosition(win.width / 2 + 140 * s, win.height / 2 - 5 * s);
    // Order 10 draws it over the labels and icons, which are added at 1.
    addChild(offspring, 10);
    auto* name = whiteLabel(offspringInfo_->name, 20 * s, win.width, 30 * s, engine::TextHAlignment::Center);
    name->setName("lblOffspringName");
    name->setPosition(win.width / 2 + 140 * s, win.height / 2 - 40 * s);
    addChild(name, 1);
}

// Finishes the timer for gems. The end of the timer is checked first, then the price, and only
// then is the finishing method of the target's class called.
void InstantPanel::instantCallBack(engine::Ref*) {
    if (!targetObject) return;
    // A timer that ended since the last tick (a hatch, a removal) is not paid for, nor reported
    // a second time: the panel closes as the tick would.
    if (targetObject->instantSlotEnded()) {
        engine::log("InstantPanel: the timer has already ended; nothing to finish");
        closeEnded();
        return;
    }
    // Worked out from the time left at the press, not from the label, whose text can be up to a
    // second old.
    const int price = Objects::bucksValueOfTime(getTimeLeftValue());
    // When the gems are not available the panel stays open and the timer runs on.
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    // The plain casts hold because loadTarget accepted the target only after a dynamic_cast to the
    // class of this type.
    switch (targetType) {
        case 1:
            static_cast<Farm*>(targetObject)->instantCropFinish();
            break;
        case 3:
            static_cast<Habitat*>(targetObject)->instantLevelFinish();
            break;
        case 9:
            static_cast<OuterDecor*>(targetObject)->instantOuterDecorRemove();
            break;
        case 11:
            static_cast<Nursery*>(targetObject)->hatchInstantCallback(eggPosition_);
            break;
        case 12:
            static_cast<BreedLab*>(targetObject)->instantBreedFinish();
            break;
        default:
            break;
    }
    removeFromParentAndCleanup(true);
}

// Only starts the video. The reward arrives later in provideContentForViewAdd, and the panel may
// have been closed by then.
void InstantPanel::instantPlayVideo(engine::Ref*) {
    // The placement tag is the one the opener set.
    VideoAdsManager::sharedManager()->showVideoAds(this);
}

void InstantPanel::provideContentForViewAdd(std::string placement) {
    // A missing parent means the panel has been closed or not yet shown, so the reward is not
    // passed on.
    if (!targetObject || !getParent()) return;
    if (targetObject->instantSlotEnded()) {
        engine::log("InstantPanel: the timer has already ended; the video finishes nothing");
        closeEnded();
        return;
    }
    // At 600 s the panel goes first; at 601 s it stays and shows the shortened time.
    if (getTimeLeftValue() <= 600) removeFromParentAndCleanup(true);
    // The target is known here only as an Objects, so the cast asks whether it can take video
    // rewards at all; one that cannot gets nothing.
    if (auto* target = dynamic_cast<VideoAdsDelegate*>(targetObject))
        target->provideContentForViewAdd(placement);
    // Refreshes time and price at once, without waiting for the next tick. The parent test skips
    // this when the panel was removed above.
    if (getParent()) updateInstantTimeLeft();
}

void InstantPanel::updateInstantTime(float) {
    updateInstantTimeLeft();
}

void InstantPanel::closeEnded() {
    // The parent test makes a second call harmless: once the panel is removed, nothing below runs
    // again.
    if (!targetObject || !getParent()) return;
    // Target and kind are copied first because removal can end this panel's life; after it, only
    // these locals are used and no member is read.
    Objects* target = targetObject;
    const bool farm = targetType == 1;
    removeFromParentAndCleanup(true);
    GameApplication* a = app();
    if (a && a->currentHud) a->currentHud->resetScoreBar();
    Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
    target->setFocus(true);
    // Only a farm that is still on the island is highlighted.
    if (farm && target->getParent()) static_cast<Farm*>(target)->highLightSelf();
}

void InstantPanel::updateInstantTimeLeft() {
    if (!targetObject) return;
    const int left = getTimeLeftValue();
    // Zero seconds left is still shown; only a negative value closes the panel.
    if (left < 0) {
        closeEnded();
        return;
    }
    if (timeLeftLabel) timeLeftLabel->setString(Objects::convertTimeToString(left));
    if (bucksLabel) {
        bucksLabel->setString(std::to_string(Objects::bucksValueOfTime(left)));
        // Placed after the text is set, because the gem follows the price's right edge and a
        // shorter price moves it left. With the label at x = 60 and 20 wide, and the gem 20 wide,
        // x is 60 + 10 + 2.5 + 10 = 82.5.
        if (auto* button = bucksLabel->getParent())
            if (engine::Node* gem = button->getChildByName("imgResource"))
                gem->setPosition(bucksLabel->getPositionX() + bucksLabel->getContentSize().width / 2 + 2.5f +
                                     scaledSize(gem).width / 2,
                                 bucksLabel->getPositionY());
    }
    // The bar shows time passed, not time left. A factor of 1/600, a total of 600 and 150 left
    // give 450 / 600 * 100 = 75.
    if (timeProgressBar)
        timeProgressBar->setPercentage(getProgressBarScaleFactor() *
                                       static_cast<float>(getTotalTime() - left) * 100);
}

void InstantPanel::removeFromParentAndCleanup(bool cleanup) {
    unschedule("updateInstantTime");
    // A video still playing pays nobody once the panel is closed.
    VideoAdsManager* ads = VideoAdsManager::currentManager();
    // The delegate is cleared only if it is this panel, so another object waiting for a video
    // keeps its place.
    if (ads && ads->delegate == this) ads->delegate = nullptr;
    // Comes last, because the panel may be gone once its parent lets go of it.
    StorePanel::removeFromParentAndCleanup(cleanup);
}
