/*
 * Lays the levels out as a row of screen-wide pages and moves between them with two arrow buttons.
 * loadAllLevel works out pageCount and currentPage; from then on scrollToPage turns currentPage
 * into a scroll offset and setNextPriviosButton turns it into the arrows' visibility, so a change
 * of page needs both calls. A tap on a cell goes through playCallBack to the manager, with the
 * level's index carried in the button's tag.
 */
#include "minigames/MahjongSelectLevel.h"

#include <algorithm>

#include "core/GlobalConstants.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "minigames/MahjongManager.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

std::string image(const char* file) {
    return GlobalConstants::MiniGameMahjongSelectLevelPath + file;
}

}  // namespace

MahjongSelectLevel* MahjongSelectLevel::create() {
    return engine::createWith<MahjongSelectLevel>();
}

MahjongSelectLevel::~MahjongSelectLevel() = default;

// The order matters: the arrows are shown or hidden from the page numbers, so loadAllLevel has to
// come before loadNextPriviosButton. A failed base init stops before anything is built.
bool MahjongSelectLevel::init() {
    if (!StorePanel::init()) return false;
    setName("MahjongSelectLevel");
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    currentPage = 0;
    loadBackGround(image("bg-mahjong-selected-level.png"));
    loadTopBar(image("bg-title.png"));
    topBar->setScale(s);
    // The content size does not include the scale, so the height is multiplied by s before the bar
    // is hung below the top edge.
    const float barHeight = topBar->getContentSize().height * s;
    topBar->setPosition(win.width / 2, win.height - barHeight / 2 - 30 * s);
    loadCrossButton();
    loadAllLevel();
    loadNextPriviosButton();
    engine::log("MahjongSelectLevel: page %d of %d", currentPage + 1, pageCount);
    return true;
}

void MahjongSelectLevel::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void MahjongSelectLevel::loadAllLevel() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    MahjongManager* manager = MahjongManager::sharedManager();
    const int count = manager ? static_cast<int>(manager->levels.size()) : 0;
    // Whole-number division: 10 levels give 2 pages and cells 0 to 7. Without a manager the count
    // is 0 and no cell is built.
    pageCount = count / 4;

    auto* container = engine::Node::create();
    container->setName("levelPage");
    container->setContentSize(engine::Size(win.width * static_cast<float>(pageCount), win.height));
    for (int k = 0; k < pageCount * 4; ++k) {
        engine::Node* cell = getNodeBtnCell(k);
        const int page = k / 4;
        const int j = k % 4;
        const float width = cell->getContentSize().width;
        // The four cells stand at -1.5, -0.5, 0.5 and 1.5 steps from the middle of their page,
        // which centres them. Index 6 is page 1, place 2: one and a half screens from the left
        // plus half a step.
        cell->setPosition(static_cast<float>(page) * win.width + win.width / 2 +
                              (static_cast<float>(j) - 1.5f) * (width + 20 * s),
                          win.height / 2 - 50 * s);
        container->addChild(cell);
    }
    scrollView = engine::ScrollView::create(win, container);
    scrollView->setName("scrollMahjongLevels");
    scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    scrollView->setPosition(-UiMetrics::safeArea().origin.x, -UiMetrics::safeArea().origin.y);
    // Dragging is off, so the view cannot stop between two pages or drift away from currentPage;
    // the pages move through scrollToPage.
    scrollView->setTouchEnabled(false);
    scrollView->setSwallowTouches(true);
    addChild(scrollView, 1);

    const int unlocked = manager ? manager->getMahjongLevel() : 1;
    // The level number starts at 1 and pages at 0, so level 4 opens page 0 and level 5 page 1.
    currentPage = (unlocked - 1) / 4;
    // The unlocked level may lie beyond the last full page, hence the clamp. With no pages its
    // upper bound would be -1, below the lower one, which std::clamp does not allow.
    if (pageCount > 0)
        currentPage = std::clamp(currentPage, 0, pageCount - 1);
    else
        currentPage = 0;
    scrollToPage();
}

// Expects a manager and an index within its levels; loadAllLevel ensures both, as its loop has no
// rounds when the manager is absent. A locked level leaves early with its button alone, before
// number, stars and time are added.
engine::Node* MahjongSelectLevel::getNodeBtnCell(int index) {
    const float s = UiMetrics::scale();
    MahjongManager* manager = MahjongManager::sharedManager();
    MahjongData* level = manager->levels[static_cast<size_t>(index)].get();
    const bool unlocked = level->level <= manager->getMahjongLevel();

    const std::string picture = image(unlocked ? "bg-level.png" : "level-locked.png");
    ScrollableButton* button = ScrollableButton::create(picture, picture);
    button->setName(unlocked ? "btnMahjongLevel" : "btnMahjongLevelLocked");
    // The tag is the index from 0, while the number shown to the player is one higher. The
    // callback is set on locked cells too, and playCallBack passes their taps on without a check.
    button->setTag(index);
    button->setCallback([this](engine::Ref* sender) { playCallBack(sender); });
    const engine::Size size = button->getContentSize();

    // The cell's position is its centre, where the button's image stands.
    auto* cell = engine::Node::create();
    cell->setName("levelCell");
    cell->setContentSize(size);
    cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    button->setPosition(centre);
    cell->addChild(button);
    if (!unlocked) return cell;

    auto* number = StorePanel::createLabelForGoal(std::to_string(index + 1), 100 * s);
    number->setName("lblMahjongLevel");
    number->setDimensions(size.width, size.height);
    number->setColor(engine::Color3B::WHITE);
    number->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    number->setPosition(centre);
    cell->addChild(number, 1);

    for (int i = 0; i < 3; ++i) {
        auto* back = engine::Sprite::create(image("bg-star.png"));
        back->setScale(s);
        const float starWidth = back->getContentSize().width * s;
        const float starHeight = back->getContentSize().height * s;
        // The stars form a small arch above the button: the outer two move 3 units inwards and the
        // middle one 15 up, in scaled units.
        float x = centre.x + static_cast<float>(i - 1) * starWidth;
        if (i == 0) x += 3 * s;
        if (i == 2) x -= 3 * s;
        float y = centre.y + size.height / 2 + starHeight / 2 + 2 * s;
        if (i == 1) y += 15 * s;
        back->setPosition(x, y);
        cell->addChild(back, 1);
        // The empty star is drawn in any case and the full one laid over it, so a best result of 2
        // fills the first two places.
        if (i < level->myMahjong.star) {
            auto* star = engine::Sprite::create(image("star.png"));
            star->setName("imgLevelStar");
            star->setScale(s);
            star->setPosition(x, y);
            cell->addChild(star, 2);
        }
    }
    auto* best = StorePanel::createLabel(
        "Best Time\n" + MahjongManager::getClockTimeString(level->myMahjong.best_time), 30 * s);
    best->setName("lblMahjongBestTime");
    best->setColor(engine::Color3B::WHITE);
    best->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    best->setPosition(centre.x, centre.y - size.height / 2 - 35 * s);
    cell->addChild(best, 10);
    return cell;
}

void MahjongSelectLevel::playCallBack(engine::Ref* sender) {
    if (MahjongManager* manager = MahjongManager::sharedManager()) manager->playLevelAt(sender, this);
}

void MahjongSelectLevel::loadNextPriviosButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const std::string arrow = image("mahjong-arrow.png");

    previousButton = createButton(arrow);
    previousButton->setName("btnMahjongPrevious");
    previousButton->setTag(1);
    // One arrow picture serves both directions: the negative horizontal scale mirrors it. The size
    // below is taken from the content and s, so it stays positive and fits the other arrow as
    // well.
    previousButton->setScale(-s, s);
    previousButton->setCallback([this](engine::Ref* sender) { priviousCallBack(sender); });
    auto* previousMenu = engine::Menu::create(previousButton);
    previousButton->setPosition(engine::Vec2::ZERO);
    const engine::Size size = previousButton->getContentSize() * s;
    previousMenu->setPosition(30 * s + size.width / 2, 30 * s + size.height / 2);
    addChild(previousMenu, 1);

    nextButton = createButton(arrow);
    nextButton->setName("btnMahjongNext");
    nextButton->setTag(1);
    nextButton->setScale(s);
    nextButton->setCallback([this](engine::Ref* sender) { nextCallBack(sender); });
    auto* nextMenu = engine::Menu::create(nextButton);
    nextButton->setPosition(engine::Vec2::ZERO);
    nextMenu->setPosition(win.width - 30 * s - size.width / 2, 30 * s + size.height / 2);
    addChild(nextMenu, 1);
    setNextPriviosButton();
}

// Shows both arrows first and then hides the one that leads nowhere, so an arrow hidden at one end
// comes back once the page changes. It does nothing until both buttons exist.
void MahjongSelectLevel::setNextPriviosButton() {
    if (!previousButton || !nextButton) return;
    previousButton->setVisible(true);
    nextButton->setVisible(true);
    if (currentPage == 0)
        previousButton->setVisible(false);
    else if (currentPage == pageCount - 1)
        nextButton->setVisible(false);
}

// On page 0 the lower bound keeps the page where it is.
void MahjongSelectLevel::priviousCallBack(engine::Ref*) {
    currentPage = std::max(0, currentPage - 1);
    scrollToPage();
    setNextPriviosButton();
}

void MahjongSelectLevel::nextCallBack(engine::Ref*) {
    // The inner bound stops at the last page. The outer one covers a picker without pages, where
    // pageCount - 1 is -1 and the page must remain 0.
    currentPage = std::max(0, std::min(currentPage + 1, pageCount - 1));
    scrollToPage();
    setNextPriviosButton();
}

// Moving to a later page shifts the content left, so the offset is negative: page 2 means minus
// two screen widths. The width must be the same as the page step used in loadAllLevel.
void MahjongSelectLevel::scrollToPage() {
    if (!scrollView) return;
    scrollView->setContentOffsetInDuration(
        engine::Vec2(-UiMetrics::winSize().width * static_cast<float>(currentPage), 0), 0.2f);
}
