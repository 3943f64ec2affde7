/*
 * Carries one obstacle from its stored row to its removal. init reads the rows, builds the picture
 * and resumes a removal already under way; a time_stamp of 0 means that none was started. Menu
 * choices come in through menuCallBack and start, pay off or shorten the timer, whose end arrives
 * through subClassFunction and reaches progressBarFinished. From there a tap on the icon, or
 * finishAtOnce set beforehand, leads to removeObjectMySelf, which pays out and erases the rows.
 * objectIndex must point at the same obstacle in both application lists throughout.
 */
#include "island/OuterDecor.h"

#include <cstdlib>

#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"
#include "ui/CollectResource.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// Gives 0 when there is no user record, so any obstacle that needs level 1 or higher is then
// refused.
int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

// The engine's strong source, which the run's seed reaches: a scripted run clears a rock for the
// same gems every time.
uint32_t randomWord() {
    return engine::arc4random();
}

void notifyRemovalEnd(int seconds) {
    LocalNotificationManager::sharedManager()->addNewNotification(
        3004, seconds, LocalNotificationManager::kTitle, LocalNotificationManager::kMessage,
        LocalNotificationManager::loadingBackground(), false);
}

}  // namespace

OuterDecor* OuterDecor::create(int index) {
    return engine::createWith<OuterDecor>(index);
}

OuterDecor::~OuterDecor() = default;

DBMyProduct* OuterDecor::ownedRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->obstacleProducts) : nullptr;
}

DBProduct* OuterDecor::catalogueRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->obstacleProductInfos) : nullptr;
}

// The catalogue keeps the length as text, parsed at each call. A missing catalogue row gives 0
// seconds.
int OuterDecor::removalSeconds() const {
    const DBProduct* product = catalogueRow();
    return product ? getStringTimeInSecond(product->buildTime) : 0;
}

// Both rows must exist before anything is built from them; without either one, init fails and the
// object is not created.
bool OuterDecor::init(int index) {
    if (!Objects::init(index)) return false;
    DBMyProduct* owned = ownedRow();
    DBProduct* product = catalogueRow();
    if (!owned || !product) {
        engine::log("OuterDecor: no obstacle row at index %d", index);
        return false;
    }
    takeRows(*owned, *product);
    objectType = 9;
    imageName = "Images/OuterDecor/p" + std::to_string(productId) + ".png";
    finishAtOnce = false;
    // atoi keeps only the leading number, so a text such as "5,2" gives 5. A text that starts with
    // no number gives 0, which a player of any level from 0 up meets.
    requiredLevel = std::atoi(DBMyProduct::getLevelAndCount(product).c_str());
    makeRed();
    addSprite();
    setObjectPosition();
    setTouchEnable();
    setPreMoveComponent();
    setIsLandOption();
    // A stored start means that the removal was already running, so the bar picks up from that
    // moment and not from now. The notification is set again only if time is left; a removal that
    // has run out needs none.
    if (owned->time_stamp != 0) {
        setProgressBar(static_cast<int>(owned->time_stamp), removalSeconds(), 0, true);
        if (slots[0].running && slots[0].secondsLeft > 0) notifyRemovalEnd(slots[0].secondsLeft);
    }
    // Joined after the last check that can fail, so a failed init leaves no pointer to this object
    // in the list.
    if (GameApplication* a = app()) a->obstacleObjects.push_back(this);
    return true;
}

void OuterDecor::addSprite() {
    const float s = UiMetrics::scale();
    outerDecorSprite = engine::Sprite::create(imageName);
    mainSprite = outerDecorSprite;
    const float scale = GameApplication::randomFloatBetween(0.75f, 1.5f) * s;
    outerDecorSprite->setScale(scale);
    // The column comes from the stored row, so the obstacle faces the same way at each creation
    // although its size changes: column 4 is mirrored, column 7 is not.
    if (const DBMyProduct* owned = ownedRow(); owned && owned->tileposx % 2 == 0)
        outerDecorSprite->setFlippedX(true);
    addChild(outerDecorSprite);
    // The width follows the footprint and not the picture: 2 by 3 tiles give 2.5 tile widths. The
    // height is the picture's after its random scale. The size must be set before the next step,
    // which centres the picture in it.
    const float tw = VELKTiledMap::sharedManager()->tileWidth;
    setContentSize(engine::Size(tw * (tileRect.size.width + tileRect.size.height) / 2,
                                scale * outerDecorSprite->getContentSize().height));
    outerDecorSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    baseColor = outerDecorSprite->getColor();
}

void OuterDecor::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool OuterDecor::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return touchTest(touch, outerDecorSprite);
}

void OuterDecor::onTouchCancelled(engine::Touch*, engine::Event*) {}

// Codes that answerPictureCode handles stop there; the rest reach the switch. A tapped icon
// removes the obstacle only while actionKind is 7, the value progressBarFinished sets, whereas
// Remove does so without that check.
void OuterDecor::subClassFunction(ObjectProtocolCode code) {
    if (answerPictureCode(outerDecorSprite, code)) return;
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::TimerFinished:
            progressBarFinished();
            break;
        case ObjectProtocolCode::ActionIconTapped:
            if (actionKind == 7) removeObjectMySelf();
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        default:
            break;
    }
}

void OuterDecor::highLightSelf() {
    setObjectMenu();
    hightLightSprite(outerDecorSprite);
    // The name caption is loaded only while slot 0 shows no bar. An obstacle has no level to show,
    // so that caption is emptied.
    if (slots[0].barShown) return;
    loadObjectInfo();
    if (const DBProduct* product = catalogueRow()) captionNameLabel->setString(product->name);
    captionLevelLabel->setString("");
}

void OuterDecor::setObjectMenu() {
    const DBMyProduct* owned = ownedRow();
    const DBProduct* product = catalogueRow();
    if (!owned || !product) return;
    // A nonzero time_stamp tells the menu that the removal is running. The three action names come
    // back as node names in menuCallBack, so a change here needs the same change there.
    loadTimedActionMenu(this, owned->time_stamp != 0, "Images/Button/btn-remove-outer-decor", "remove",
                        "instant-remove", "instant-remove-ads", requiredLevel, playerLevel(),
                        product->sellPrice);
}

// Taps are dropped while a tutorial step is pending. A sender that is not a node, or whose name is
// none of the three, starts nothing.
void OuterDecor::menuCallBack(engine::Ref* sender) {
    if (tutorialPending()) return;
    takeDownAssistArrow();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    if (name == "remove")
        showRemoveAlert();
    else if (name == "instant-remove")
        instantOuterDecorRemove();
    else if (name == "instant-remove-ads")
        instantOuterDecorAds();
}

void OuterDecor::showRemoveAlert() {
    const DBProduct* product = catalogueRow();
    if (!product) return;
    // The level is checked before the price, and a level equal to the required one is enough. The
    // alert only informs: alertViewCallBack does nothing for tag 104.
    if (playerLevel() < requiredLevel) {
        AlertView* alert = AlertView::create("Can't remove???",
                                             "Level " + std::to_string(requiredLevel) + " Requried.", this);
        alert->addButtonWithTitle("OK");
        alert->setTag(104);
        alert->alertTag = 104;
        alert->show();
        return;
    }
    if (DBResources::isResourcesAvailable(product->sellPrice, true)) startOuterDecorRemove();
}

void OuterDecor::startOuterDecorRemove() {
    DBMyProduct* owned = ownedRow();
    const DBProduct* product = catalogueRow();
    GameApplication* a = app();
    if (!owned || !product || !a) return;
    int type = 0;
    int amount = 0;
    // The price is parsed before anything is charged, so a price that can't be read leaves both
    // the resources and the row as they were.
    if (!firstItem(product->sellPrice, type, amount)) {
        engine::log("OuterDecor: removal price \"%s\" of %d has no type and amount; the removal is refused",
                    product->sellPrice.c_str(), productId);
        return;
    }
    // The charge and the stored start belong in one step; apart, a failure between them could take
    // the price without starting the removal.
    db::runStep([&] {
        DBResources::addResource(type, -amount);
        owned->time_stamp = GameApplication::getTime();
        owned->updateDatabase(owned->my_productid);
    });
    reportSpent(type, amount, "OuterDecorRemoveStart", product->name, productId);
    setProgressBar(static_cast<int>(owned->time_stamp), removalSeconds(), 0, true);
    if (slots[0].running && slots[0].secondsLeft > 0) notifyRemovalEnd(slots[0].secondsLeft);
    // Goal type 61 counts the start of a removal; type 62 is reported by removeObjectMySelf once
    // the obstacle goes.
    Goal::checkGoalCompletion(61, std::to_string(productId), 1);
    // time_stamp is now nonzero, so building the menu again replaces the remove choice with those
    // for a running removal.
    setObjectMenu();
}

void OuterDecor::instantOuterDecorRemove() {
    DBMyProduct* owned = ownedRow();
    const DBProduct* product = catalogueRow();
    GameApplication* a = app();
    if (!owned || !product || !a || owned->time_stamp == 0) return;
    // The price follows the seconds left at this moment, and is asked for as item text: a price of
    // 4 becomes "2,4".
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
    db::runStep([&] {
        DBResources::addResource(2, -price);
        // The start is moved back so that the removal ended 5 seconds ago. With a length of 600 at
        // time 10000, the stamp becomes 9395 and the end 9995, so a later load from the row finds
        // it finished.
        owned->time_stamp = GameApplication::getTime() - removalSeconds() - 5;
        owned->updateDatabase(owned->my_productid);
    });
    // Must be set before the bar plays out, because progressBarFinished reads it to remove the
    // obstacle without a tap.
    finishAtOnce = true;
    instantProgressBarAnimation(0);
    reportSpent(2, price, "OuterDecorInstant", product->name, productId);
}

// This object passes itself as the delegate, so the outcome of the video comes back through
// provideContentForViewAdd.
void OuterDecor::instantOuterDecorAds() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->placementTag = "OuterDecor_InstantRemove";
    ads->showVideoAds(this);
}

void OuterDecor::provideContentForViewAdd(std::string) {
    DBMyProduct* owned = ownedRow();
    // The removal may have ended while the video played; then there is nothing left to shorten.
    if (!owned || !slots[0].running) return;
    // With 600 seconds or less left, the flag is set ahead of the cut and the obstacle later goes
    // without a tap. With 900 left the flag stays as it was.
    if (slots[0].secondsLeft <= 600) finishAtOnce = true;
    videoCutInstantSlot(owned->time_stamp, removalSeconds(),
                        [owned] { owned->updateDatabase(owned->my_productid); });
}

void OuterDecor::progressBarFinished() {
    GameApplication* a = app();
    if (isSelectObjectSelf() && a && a->currentHud) a->currentHud->resetScoreBar();
    // Set before the icon is added; subClassFunction and the last line here both test for this
    // value.
    actionKind = 7;
    addAction();
    if (actionSprite) {
        const float s = UiMetrics::scale();
        auto* picture = engine::Sprite::create("Images/Resources/experience.png");
        picture->setName("imgResource");
        // Brings the picture to a width of 24: one 48 wide gets scale 0.5. The check avoids a
        // division by zero for a picture without width.
        if (picture->getContentSize().width > 0) picture->setScale(24 / picture->getContentSize().width);
        const engine::Size icon = actionSprite->getContentSize();
        picture->setPosition(icon.width / 2, icon.height / 2 + 5 * s);
        actionSprite->addChild(picture);
        // Anchored at the middle of its lower edge, so the icon swings about its foot and not
        // about its centre.
        actionSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
        // The remainder is 0 to 7, so the pause lasts 4.5 to 11.5 seconds. Each icon draws its
        // own, which keeps several of them from swinging in step.
        const float pause = 4.5f + static_cast<float>(randomWord() % 8);
        actionSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateTo::create(0.25f, 15), engine::RotateTo::create(0.25f, -15),
             engine::RotateTo::create(0.25f, 0), engine::DelayTime::create(pause)})));
    }
    // Kept last because the removal can end this object's life; nothing may touch its members
    // afterwards.
    if (finishAtOnce && actionKind == 7) removeObjectMySelf();
}

void OuterDecor::removeObjectMySelf() {
    GameApplication* a = app();
    const DBMyProduct* owned = ownedRow();
    const DBProduct* product = catalogueRow();
    if (!a || !owned || !product) return;
    // The calls below take the object out of its list and its parent, which could free it midway.
    // This hold, paired with the release at the end, keeps its members valid until then.
    retain();
    Goal::checkGoalCompletion(62, std::to_string(productId), 1);
    const int gems = static_cast<int>(randomWord() % 6);
    // Gems, experience and the deletion of the row go together, so a failure can't pay for an
    // obstacle that is still stored and could be cleared again.
    db::runStep([&] {
        DBResources::addResource(2, gems);
        if (DBUserInfo* user = DBUserInfo::sharedManager()) {
            user->experience += product->experience;
            user->updateUserDatabase(user->uid);
        }
        DBMyProduct::deleteProduct(owned->my_productid);
    });
    if (a->currentHud) {
        // Worked out while the node still has its parent, since the world position depends on it.
        const engine::Vec2 centre =
            convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
        a->currentHud->addChild(CollectResource::create(0, centre), 10000);
    }
    const bool selected = isSelectObjectSelf();
    makeGreen();
    removeAction();
    // A negative index turns into a huge unsigned value and fails both bounds checks, so nothing
    // is erased. Both lists lose the same position to stay parallel. The row pointers were looked
    // up in these lists and are not used past this point.
    const size_t index = static_cast<size_t>(objectIndex);
    if (index < a->obstacleProducts.size())
        a->obstacleProducts.erase(a->obstacleProducts.begin() + objectIndex);
    if (index < a->obstacleProductInfos.size())
        a->obstacleProductInfos.erase(a->obstacleProductInfos.begin() + objectIndex);
    removeFromObjectList();
    // Only a selected obstacle resets the selection, so that clearing one leaves another object's
    // selection alone.
    if (selected) {
        a->touchMode = 1;
        a->selectedObjectIds.clear();
        if (a->currentHud) a->currentHud->resetScoreBar();
    }
    removeFromParentAndCleanup(true);
    release();
}

// Button 1 on tag 102 pays for the instant removal, and its other buttons do nothing. Tags 104 and
// 105 end here; any other tag goes to the base class.
void OuterDecor::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == 102) {
        if (buttonIndex == 1) instantOuterDecorRemove();
        return;
    }
    if (alertTag == 104 || alertTag == 105) return;
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

// The two goal types are those this class reports: 61 at the start of a removal, 62 at its end.
bool OuterDecor::isGoalProductFound() {
    const int type = tutorialType();
    return type == 61 || type == 62;
}

bool OuterDecor::isGoalListProductFound() {
    return isGoalListStep(
        [](const DBGoals* step) { return step && (step->goal_type == 61 || step->goal_type == 62); });
}

void OuterDecor::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(outerDecorSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}
