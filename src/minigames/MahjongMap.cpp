/*
 * Builds a wide scrolling map out of four pictures and sets a marker on it for each level the
 * manager has loaded. Everything is created once, in loadAllLevel, from the manager's unlocked
 * level and the stars copied into each level, so later changes do not show on a map already open.
 * Markers carry their index in the manager's list as tag, and a tap hands that button and the map
 * itself to the manager, which checks the lock and swaps the map for the board.
 */
#include "minigames/MahjongMap.h"

#include <cmath>

#include "core/GlobalConstants.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "minigames/MahjongManager.h"
#include "ui/ScrollableButton.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

std::string image(const std::string& file) {
    return GlobalConstants::MiniGameMahjongMapPath + file;
}

// Points per second; the opening glide divides its distance by this to get a duration.
constexpr float kGlideSpeed = 1500;

// Unscaled marker points along the path, the first for position 1. A longer level list needs more
// entries here, and the limit of 20 in getLocationForLevel has to move with them.
const engine::Vec2 kLevelPoints[20] = {
    {240, 465},  {540, 430},  {390, 185},  {660, 200},  {865, 260},  {1635, 230}, {1870, 160},
    {2045, 395}, {1830, 485}, {2235, 420}, {2765, 165}, {2940, 355}, {3185, 515}, {3445, 480},
    {3650, 355}, {4105, 410}, {4330, 395}, {4475, 85},  {4780, 220}, {4725, 440},
};

}  // namespace

MahjongMap* MahjongMap::create() {
    return engine::createWith<MahjongMap>();
}

MahjongMap::~MahjongMap() = default;

bool MahjongMap::init() {
    if (!StorePanel::initWithCustomContentSize()) return false;
    setName("MahjongMap");
    setContentSize(UiMetrics::winSize());
    loadBackGround();
    loadCrossButton();
    // Set after loadCrossButton, which has to have made the button first.
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    loadAllLevel();
    setTouchEnable();
    return true;
}

void MahjongMap::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

engine::Vec2 MahjongMap::getLocationForLevel(int level) {
    if (level < 1 || level > 20) return engine::Vec2::ZERO;
    return kLevelPoints[level - 1] * UiMetrics::scale();
}

void MahjongMap::loadAllLevel() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    MahjongManager* manager = MahjongManager::sharedManager();
    // Without a manager the map still opens, with level 1 taken as unlocked and no markers.
    const int unlocked = manager ? manager->getMahjongLevel() : 1;

    auto* container = engine::Node::create();
    container->setName("mahjongMapContent");
    float width = 0;
    float height = 0;
    for (int n = 1; n <= 4; ++n) {
        auto* part = engine::Sprite::create(image("mahjong-map-" + std::to_string(n) + ".jpg"));
        part->setScale(s);
        const engine::Size size = part->getContentSize() * s;
        // Each picture is placed by its own width times its number, so the four only join without
        // gaps or overlaps if they are equally wide. At a scaled width of 1000 the centres are
        // 500, 1500, 2500 and 3500.
        part->setPosition(static_cast<float>(n - 1) * size.width + size.width / 2, size.height / 2);
        container->addChild(part, 0);
        width += size.width;
        height = std::max(height, size.height);
    }
    container->setContentSize(engine::Size(width, height));

    const int count = manager ? static_cast<int>(manager->levels.size()) : 0;
    for (int k = 0; k < count; ++k) {
        const MahjongData* level = manager->levels[static_cast<size_t>(k)].get();
        const bool open = level->level <= unlocked;
        // The place follows the position in the list, while the lock and the printed number follow
        // the level's own number.
        const engine::Vec2 at = getLocationForLevel(k + 1);
        const std::string picture =
            image(open ? "btn-mahjong-map-play-normal.png" : "btn-mahjong-map-locked.png");
        ScrollableButton* button = ScrollableButton::create(picture, picture);
        button->setName(open ? "btnMahjongMapLevel" : "btnMahjongMapLocked");
        // playLevelAt reads this tag as an index into manager->levels, so it has to stay k and not
        // the level number.
        button->setTag(k);
        button->setCallback([this](engine::Ref* sender) { playCallBack(sender); });
        button->setPosition(at);
        container->addChild(button, 2);

        auto* pointer = engine::Sprite::create(image(open ? "pointer-enable.png" : "pointer-disable.png"));
        pointer->setScale(s);
        const float pointerHeight = pointer->getContentSize().height * s;
        pointer->setPosition(at.x, at.y + pointerHeight / 2 + 15 * s);
        container->addChild(pointer, 3);
        // A locked level ends here with its marker and pointer; number, stars, play button and the
        // dots leading to it are for open levels.
        if (!open) continue;

        auto* number = StorePanel::createLabel(std::to_string(level->level), 35);
        number->setName("lblMahjongMapLevel");
        number->setColor(engine::Color3B::WHITE);
        number->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        number->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        number->setPosition(0, 0);
        button->addChild(number, 1);

        for (int i = 0; i < 3; ++i) {
            // The three places lie 40 scaled points apart, centred on the pointer, and the middle
            // star is larger than the outer two.
            const engine::Vec2 place(pointer->getPositionX() + static_cast<float>(i - 1) * 40 * s,
                                     pointer->getPositionY() + pointerHeight / 2 + 10 * s);
            const float scale = i == 1 ? s : 0.8f * s;
            auto* back = engine::Sprite::create(image("bg-stars.png"));
            back->setScale(scale);
            back->setPosition(place);
            container->addChild(back, 3);
            auto* star = engine::Sprite::create(image("stars.png"));
            star->setScale(scale);
            star->setPosition(place);
            // With 2 stars, i = 0 and 1 are shown and i = 2 leaves just its background.
            star->setVisible(i < level->myMahjong.star);
            container->addChild(star, 4);
        }
        // The extra play button marks the newest open level and carries the same tag as its
        // marker, so either one starts it.
        if (level->level == unlocked) {
            ScrollableButton* play = ScrollableButton::create(image("btn-play.png"), image("btn-play.png"));
            play->setName("btnMahjongMapPlay");
            play->setTag(k);
            play->setCallback([this](engine::Ref* sender) { playCallBack(sender); });
            play->setPosition(at.x, at.y - play->getContentSize().height - 10 * s);
            container->addChild(play, 2);
        }
        if (k > 0) {
            const engine::Vec2 from = getLocationForLevel(k);
            for (int d = 1; d <= 3; ++d) {
                auto* dot = engine::Sprite::create(image("dot.png"));
                dot->setScale(s);
                // Dots sit at a quarter, a half and three quarters of the way from the previous
                // marker. Between the first two points at scale 1 they fall at (315, 456.25),
                // (390, 447.5) and (465, 438.75).
                dot->setPosition(from + (at - from) * (static_cast<float>(d) / 4));
                container->addChild(dot, 1);
            }
        }
    }

    scrollView = engine::ScrollView::create(win, container);
    scrollView->setName("scrollMahjongMap");
    scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    scrollView->setPosition(-UiMetrics::safeArea().origin.x, -UiMetrics::safeArea().origin.y);
    scrollView->setSwallowTouches(false);
    addChild(scrollView, 1);

    // Jumps without animation, so that the glide below starts from the level played last. When
    // none was played the glide starts from the view's first offset.
    if (manager && manager->lastPlayedLevel != -1)
        scrollView->setContentOffset(centredOffset(manager->lastPlayedLevel));
    const engine::Vec2 target = centredOffset(unlocked);
    const float distance = std::fabs(target.x - scrollView->getContentOffset().x);
    // Dividing by the speed keeps the pace equal for short and long ways: 3000 points take 2 s,
    // and no distance takes no time.
    scrollView->setContentOffsetInDuration(target, distance / kGlideSpeed);
}

// Needs scrollView, so it can only be called once loadAllLevel has created it. In a window 1000
// wide at scale 1, level 5 at x = 865 gives 500 - 865 = -365. Level 1 at x = 240 gives +260, which
// lies past the start of the map, hence the clamp.
engine::Vec2 MahjongMap::centredOffset(int level) const {
    const float x = UiMetrics::winSize().width / 2 - getLocationForLevel(level).x;
    return scrollView->clampOffset(engine::Vec2(x, 0));
}

// The manager removes this map when the level opens, so nothing after the call may use its
// members.
void MahjongMap::playCallBack(engine::Ref* sender) {
    if (MahjongManager* manager = MahjongManager::sharedManager()) manager->playLevelAt(sender, this);
}

void MahjongMap::crossCallBack(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

void MahjongMap::setTouchEnable() {
    UiTouch::listen(this, true, &MahjongMap::onTouchBegan, &MahjongMap::onTouchMoved,
                    &MahjongMap::onTouchEnded, &MahjongMap::onTouchCancelled);
}

bool MahjongMap::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}
