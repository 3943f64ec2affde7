/*
 * Builds the panel's widgets from the shared order and turns taps into stored changes. The order's
 * dash-separated texts are parsed once into `lines`, whose indexes double as button tags and as
 * `selectedIndex`, so a tap, the detail box and a fill all speak of the same line. Fills and
 * cast-offs check the order's status, change the in-memory objects and their rows inside a
 * db::runStep, and put the memory back when the step is not stored. The order must be fetched
 * before the widgets are built, and the detail box must be open for gathering or filling to do
 * anything.
 */
#include "orbs/ShipPanel.h"

#include <algorithm>
#include <climits>
#include <set>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/ResourceString.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/Landmarks.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"
#include "orbs/DBOrders.h"
#include "orbs/OrbPanel.h"
#include "orbs/PortalPanel.h"
#include "ui/UiMetrics.h"

namespace {

// Can be null; the methods that read the orb lists, the HUD or the buildings test the result
// first.
GameApplication* app() {
    return GameApplication::sharedApplication();
}

std::string shipImage(const std::string& name) {
    return GlobalConstants::SpecialObjectsShipPath + name;
}

std::string orbIcon(int orbId) {
    return GlobalConstants::SpecialObjectsPath + "Orbs/Icon/orbs-" + std::to_string(orbId) + ".png";
}

// The static is built on first use and returned by reference, so setOrbPanelOpener and goGahter
// work on the same opener whichever runs first.
ShipPanel::OrbPanelOpener& orbPanelOpener() {
    static ShipPanel::OrbPanelOpener opener;
    return opener;
}

// A whole decimal number, nothing before or after it.
bool readNumber(const std::string& text, int& value) {
    // One leading sign is skipped before the digit check: "+5" and "-5" pass, while "", "-", "5a"
    // and " 5" are refused. `value` is left as it was whenever the result is false.
    const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    // The digits alone do not settle it: the parse can still give no value, and the text then
    // counts as unreadable.
    const auto parsed = db::parseLeadingInt(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

// The order texts use two levels of separator: "-" between lines and "," between the fields of one
// line.
std::vector<std::string> split(const std::string& text, const char* separator) {
    return GameApplication::componentSeparatedByString(text, separator);
}

// The field of a line, "0" when the line has fewer.
std::string fieldOf(const std::vector<std::string>& lines, size_t line, size_t field) {
    // A short, missing or empty progress text therefore reads as nothing filled: field 2 of
    // "1,7,3" is "3", field 2 of "1,7" is "0".
    if (line >= lines.size()) return "0";
    const auto fields = split(lines[line], ",");
    return field < fields.size() && !fields[field].empty() ? fields[field] : "0";
}

// The content size ignores a node's own scale, so layout that places scaled buttons and pictures
// side by side has to measure them through this.
engine::Size scaledSize(const engine::Node* node) {
    return {node->getContentSize().width * node->getScaleX(),
            node->getContentSize().height * node->getScaleY()};
}

// A white label in a box, aligned in it as given.
engine::Label* boxedLabel(const std::string& text, float fontSize, float width, float height,
                          engine::TextHAlignment horizontal, engine::TextVAlignment vertical) {
    // Centre and bottom alignment need the fixed box: without dimensions the label would be only
    // as large as its text and there would be nothing to align in.
    engine::Label* label = StorePanel::createLabel(text, fontSize);
    label->setDimensions(width, height);
    label->setAlignment(horizontal, vertical);
    label->setColor(engine::Color3B::WHITE);
    return label;
}

// The anchor decides which edge a later setPosition means: (0, 0.5) pins the left end of the text,
// (1, 0.5) the right end, so the text grows away from that point.
engine::Label* whiteLabel(const std::string& text, float fontSize, const engine::Vec2& anchor) {
    engine::Label* label = StorePanel::createLabel(text, fontSize);
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint(anchor);
    return label;
}

// A picture scaled to a width on screen, inside a parent drawn at `parentScale`.
engine::Sprite* iconOfWidth(const std::string& image, float width, float parentScale = 1) {
    // Dividing by the parent's scale cancels it on screen. With width 64, parent scale 0.5 and a
    // picture 256 wide the scale is 64 / 0.5 / 256 = 0.5, which draws 256 * 0.5 * 0.5 = 64. A
    // picture without width keeps its scale, which avoids a division by zero.
    engine::Sprite* icon = engine::Sprite::create(image);
    if (icon->getContentSize().width > 0) icon->setScale(width / parentScale / icon->getContentSize().width);
    return icon;
}

// The player's experience grows (kept inside 32 bits) and the player row is saved, which levels up.
void addExperience(int amount) {
    DBUserInfo* player = DBUserInfo::sharedManager();
    // Summed in 64 bits so that a large reward cannot overflow before the clamp; the result stays
    // between 0 and INT_MAX.
    const long long sum = static_cast<long long>(player->experience) + amount;
    player->experience = static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX)));
    player->updateUserDatabase(player->uid);
}

// An order whose lines cannot all be read says so once per run.
void logUnreadLines(int orderId, const std::vector<std::string>& unread) {
    static std::set<int> logged;
    // The order of the tests matters: an order with nothing unread takes no place in the set, and
    // insert both records the id and tells whether it is new. Once 256 orders are recorded nothing
    // more is logged, which bounds the set.
    if (unread.empty() || logged.size() >= 256 || !logged.insert(orderId).second) return;
    std::string texts;
    for (const std::string& line : unread)
        texts += (texts.empty() ? "\"" : ", \"") + line + "\"";
    engine::log("ShipPanel: order %d: passing over the lines that cannot be read: %s", orderId,
                texts.c_str());
}

}  // namespace

// Null only when init fails. SingleOrbInfo::init returns true, and loadOrderList relies on that by
// using the result without a test.
std::unique_ptr<SingleOrbInfo> SingleOrbInfo::create() {
    auto info = std::make_unique<SingleOrbInfo>();
    if (!info->init()) return nullptr;
    return info;
}

ShipPanel* ShipPanel::create() {
    return engine::createWith<ShipPanel>();
}

ShipPanel::~ShipPanel() = default;

// An empty function tests false in goGahter, which then opens OrbPanel itself; that is how passing
// an empty opener restores the default.
void ShipPanel::setOrbPanelOpener(OrbPanelOpener opener) {
    orbPanelOpener() = std::move(opener);
}

// Takes a slot, not a region: callers holding a region pass region - 1. The empty name for other
// slots is what loadSingleOrbInfo uses to hide the region text and the gathering button.
std::string ShipPanel::regionName(int slot) {
    return PortalPanel::getSlotName(slot);
}

// The background comes before the loaders because they place their widgets by the panel's content
// size, and the order comes before them because they read it. Without an order the panel still
// opens, with no lines and no chest items.
bool ShipPanel::init() {
    if (!StorePanel::init()) return false;
    setName("ShipPanel");
    loadSmallBackground(shipImage("bg-ship-panel.png"));
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("ShipPanel_Enter", "0", "0", 1);
    loadCrossButton();
    selectedIndex = -1;
    // A new order is made as one step.
    db::runStep([&] { currentOrder = DBOrders::getCurrentOrder(); });
    loadTimeRemaining();
    loadOrderList();
    loadCastOff();
    return true;
}

// A null order counts as closed, so code that has passed this test may use `currentOrder` without
// a further check.
bool ShipPanel::orderOpen() const {
    return currentOrder && (currentOrder->order_status == DBOrders::kDocked ||
                            currentOrder->order_status == DBOrders::kFilled);
}

// Two indexes are in play: `index` is a place in `lines`, and the orbIndex found there is a place
// in the catalogue. Either one out of range gives null. The pointer stays owned by the application
// root.
DBOrbs* ShipPanel::orbOf(int index) const {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= lines.size()) return nullptr;
    const int orb = lines[static_cast<size_t>(index)]->orbIndex;
    if (orb < 0 || static_cast<size_t>(orb) >= a->orbCatalogue.size()) return nullptr;
    return a->orbCatalogue[static_cast<size_t>(orb)].get();
}

// The owned orbs are looked up with the same orbIndex as the catalogue, so both lists have to keep
// the same order.
DBMyOrb* ShipPanel::myOrbOf(int index) const {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= lines.size()) return nullptr;
    const int orb = lines[static_cast<size_t>(index)]->orbIndex;
    if (orb < 0 || static_cast<size_t>(orb) >= a->ownedOrbs.size()) return nullptr;
    return a->ownedOrbs[static_cast<size_t>(orb)].get();
}

// Zero or less means the owned orbs are enough: 5 required with 2 owned gives 3, with 7 owned
// gives -2. It is also 0 when the orb cannot be found, so a caller about to change anything must
// check myOrbOf itself, as completeOrder does.
int ShipPanel::missingOf(int index) const {
    DBMyOrb* mine = myOrbOf(index);
    if (!mine) return 0;
    return lines[static_cast<size_t>(index)]->requiredCount - mine->orb_number;
}

// One orb's gathering time is turned into gems and multiplied by the missing count: an orb worth 5
// gems with 3 missing costs 15. The product is taken in 64 bits and capped at INT_MAX so that it
// cannot wrap to a small or negative price.
int ShipPanel::priceOfMissing(int index) const {
    DBOrbs* orb = orbOf(index);
    const int missing = missingOf(index);
    if (!orb || missing <= 0) return 0;
    const long long price =
        static_cast<long long>(Objects::bucksValueOfTime(Objects::getStringTimeInSecond(orb->gather_time))) *
        missing;
    return static_cast<int>(std::min<long long>(price, INT_MAX));
}

// ---- time remaining

void ShipPanel::setTimeRemaining() {
    // Without an order `secondsLeft` keeps its value, 0 in a new panel.
    if (!currentOrder) return;
    // The deadline is the start plus the fill time. With a fill time of 3600 seconds, a start at
    // 1000 and the clock at 1600, 3000 seconds are left; past the deadline the result is negative.
    secondsLeft = static_cast<int>(Objects::getStringTimeInSecond(currentOrder->order_fill_time) +
                                   currentOrder->order_start_time - GameApplication::getTime());
}

void ShipPanel::loadTimeRemaining() {
    setTimeRemaining();
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    timeRemainingLabel = boxedLabel("Time Remaining : " + Objects::convertTimeToString(secondsLeft), 20 * s,
                                    getContentSize().width - 200 * s, 74 * s, engine::TextHAlignment::Center,
                                    engine::TextVAlignment::Center);
    timeRemainingLabel->setName("lblTimeRemaining");
    timeRemainingLabel->setPosition(getContentSize().width / 2, win.height / 2 + 255 * s);
    addChild(timeRemainingLabel, 1);
    // The clock is read once, by setTimeRemaining; after that this one-second tick only lowers the
    // number it left.
    schedule([this](float dt) { updateTimeRemaining(dt); }, 1.0f, "updateTimeRemaining");
}

void ShipPanel::updateTimeRemaining(float) {
    // The ship yard's own timer decides when the ship leaves; the text goes on counting.
    --secondsLeft;
    if (timeRemainingLabel)
        timeRemainingLabel->setString("Time Remaining : " + Objects::convertTimeToString(secondsLeft));
}

// ---- the lines

void ShipPanel::loadOrderList() {
    // Both lists are emptied together because they run in parallel: lineButtons[i] is the button
    // of lines[i].
    lines.clear();
    lineButtons.clear();
    GameApplication* a = app();
    if (!currentOrder || !a) return;
    // The four texts are matched by position: entry j of each belongs to line j of the order. Only
    // `values` decides how many lines there are; the others may be shorter.
    const std::vector<std::string> values = split(currentOrder->order_values, "-");
    const std::vector<std::string> filled = split(currentOrder->my_order_values, "-");
    const std::vector<std::string> rewards = split(currentOrder->order_rewards, "-");
    const std::vector<std::string> experience = split(currentOrder->order_experience, "-");
    std::vector<std::string> unread;
    for (size_t j = 0; j < values.size(); ++j) {
        const auto fields = split(values[j], ",");
        int kind = 0, orbId = 0, required = 0;
        int orbIndex = -1;
        // All three fields must be numbers, though `kind` is not used beyond that. A required
        // count of zero or less would make a line with nothing to fill, so it is refused as well.
        if (fields.size() == 3 && readNumber(fields[0], kind) && readNumber(fields[1], orbId) &&
            readNumber(fields[2], required) && required > 0) {
            // The search stops at the shorter of the two lists because the index found is used in
            // both. If an orb id occurs twice, the first one counts.
            for (size_t i = 0; i < a->orbCatalogue.size() && i < a->ownedOrbs.size(); ++i)
                if (a->orbCatalogue[i]->orbid == orbId) {
                    orbIndex = static_cast<int>(i);
                    break;
                }
        }
        if (orbIndex < 0) {
            unread.push_back(values[j]);
            continue;
        }
        auto info = SingleOrbInfo::create();
        info->orbIndex = orbIndex;
        info->requiredCount = required;
        int done = 0;
        // Filled means the stored count equals the required one exactly. A stored count that
        // cannot be read leaves the line open.
        info->collected = readNumber(fieldOf(filled, j, 2), done) && done == required;
        info->lineReward = j < rewards.size() ? rewards[j] : "";
        int amount = 0;
        info->lineExperience = j < experience.size() && readNumber(experience[j], amount) ? amount : 0;
        // The position in the order's texts is kept apart from the place in `lines`, since skipped
        // lines make them differ: if entry 1 of three cannot be read, entry 2 becomes lines[1]
        // with line = 2. completeOrder writes the progress by this number.
        info->line = static_cast<int>(j);
        lines.push_back(std::move(info));
    }
    logUnreadLines(currentOrder->orderid, unread);

    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    for (size_t i = 0; i < lines.size(); ++i) {
        const SingleOrbInfo& info = *lines[i];
        auto* button = createButton(shipImage("btn-ship-select-orb.png"));
        // Scales the button to 90 * s on screen whatever the picture's size, and falls back to the
        // plain screen scale when the picture has no width. Children of the button are drawn at
        // this scale too, so their sizes are divided by `k` below.
        const float k = button->getContentSize().width > 0 ? 90 * s / button->getContentSize().width : s;
        button->setScale(k);
        // The tag carries the index into `lines` back to orderFillCallBack.
        button->setTag(static_cast<int>(i));
        button->setName("btnOrderLine-" + std::to_string(i));
        button->setCallback([this](engine::Ref* sender) { orderFillCallBack(sender); });
        const engine::Size b = scaledSize(button);
        const int column = static_cast<int>(i % 4);
        const int row = static_cast<int>(i / 4);
        button->setPosition(win.width / 2 - 415 * s + b.width / 2 + column * (b.width + 10),
                            win.height / 2 + 140 * s - row * (b.height + 10));
        const engine::Size inside = button->getContentSize();
        const engine::Vec2 middle(inside.width / 2, inside.height / 2);

        // Both looks of the line are built now and only one is visible, so showCollected can
        // switch a filled line without building the list again.
        auto* notCollected = engine::Node::create();
        notCollected->setName("nodeNotCollected");
        engine::Sprite* icon =
            iconOfWidth(orbIcon(a->orbCatalogue[static_cast<size_t>(info.orbIndex)]->orbid), 64 * s, k);
        icon->setPosition(middle);
        notCollected->addChild(icon);
        engine::Label* amount =
            boxedLabel("x" + std::to_string(info.requiredCount), 16 * s / k, inside.width, inside.height,
                       engine::TextHAlignment::Center, engine::TextVAlignment::Bottom);
        amount->setName("lblOrbAmount");
        amount->setPosition(middle.x, middle.y - 8);
        notCollected->addChild(amount);
        button->addChild(notCollected, 1);

        auto* collectedNode = engine::Node::create();
        collectedNode->setName("nodeCollected");
        engine::Sprite* tick = iconOfWidth(shipImage("btn-ship-collected.png"), 64 * s, k);
        tick->setPosition(middle);
        collectedNode->addChild(tick);
        button->addChild(collectedNode, 1);
        notCollected->setVisible(!info.collected);
        collectedNode->setVisible(info.collected);

        auto* menu = engine::Menu::create(button);
        menu->setName("menuOrderLine-" + std::to_string(i));
        menu->setPosition(0, 0);
        addChild(menu, 1);
        lineButtons.push_back(button);
    }
}

// Clearing `selectedIndex` along with the box is what makes goGahter and the fill methods do
// nothing while no line is selected. The pointer has to be cleared because the removed node may be
// gone.
void ShipPanel::closeDetail() {
    if (detailBox) detailBox->removeFromParentAndCleanup(true);
    detailBox = nullptr;
    selectedIndex = -1;
}

void ShipPanel::orderFillCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node) loadSingleOrbInfo(node->getTag());
}

void ShipPanel::loadSingleOrbInfo(int index) {
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) return;
    const SingleOrbInfo& info = *lines[static_cast<size_t>(index)];
    // This test must come before closeDetail, which resets `selectedIndex`; afterwards a second
    // tap on the same line would open the box again instead of closing it.
    if (index == selectedIndex || info.collected) {
        closeDetail();
        return;
    }
    closeDetail();
    DBOrbs* orb = orbOf(index);
    DBMyOrb* mine = myOrbOf(index);
    if (!orb || !mine) return;
    // Set only after both orb rows are found, so a selected line has its catalogue orb and its
    // owned orb.
    selectedIndex = index;

    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    detailBox = engine::Node::create();
    detailBox->setName("nodeOrbDetail");
    detailBox->setPosition(win.width / 2 - 430 * s, win.height / 2 - 280 * s);
    addChild(detailBox, 2);

    auto* back = engine::Sprite::create(shipImage("bg-ship-single-orb.png"));
    back->setScale(s);
    back->setAnchorPoint(engine::Vec2(0, 0));
    detailBox->addChild(back);
    const engine::Size box = scaledSize(back);

    engine::Sprite* icon = iconOfWidth(orbIcon(orb->orbid), 50 * s);
    const float iconY = box.height / 2 + 30 * s;
    icon->setPosition(20 * s + 25 * s, iconY);
    detailBox->addChild(icon, 1);
    const float textX = 20 * s + 50 * s + 15 * s;

    engine::Label* name = whiteLabel(orb->orb_name, 20 * s, engine::Vec2(0, 0.5f));
    name->setName("lblOrbName");
    name->setPosition(textX, iconY + 10 * s);
    detailBox->addChild(name, 1);
    // Regions count from 1 and slots from 0, hence the - 1.
    const std::string region = regionName(orb->region - 1);
    if (!region.empty()) {
        engine::Label* found =
            whiteLabel("Found in the " + region + " region", 12 * s, engine::Vec2(0, 0.5f));
        found->setName("lblOrbRegion");
        found->setPosition(textX, iconY - 20 * s);
        detailBox->addChild(found, 1);
    }
    engine::Label* counts =
        whiteLabel(std::to_string(mine->orb_number) + "/" + std::to_string(info.requiredCount), 20 * s,
                   engine::Vec2(1, 0.5f));
    counts->setName("lblOrbCount");
    counts->setPosition(box.width - 10 * s, iconY - 45 * s);
    detailBox->addChild(counts, 1);

    const float rewardY = iconY - 82.5f * s;
    engine::Label* caption = whiteLabel("REWARDS", 12 * s, engine::Vec2(0, 0.5f));
    caption->setName("lblRewards");
    caption->setPosition(15 * s, rewardY);
    detailBox->addChild(caption, 1);
    // The line's reward items side by side, centred on the box's middle.
    auto* reward = engine::Node::create();
    reward->setName("nodeLineReward");
    float width = 0;
    for (const ResourceString::Item& item : ResourceString::items(info.lineReward)) {
        engine::Node* node = loadRewardNodeShip(item.text);
        // Items are laid out from left to right, with a gap before each but the first. At s = 1,
        // widths of 40 and 50 place the items at 0 and 50 and end with a total of 100, so the row
        // then starts 50 left of the box's middle.
        node->setPosition(width + (width > 0 ? 10 * s : 0), 0);
        width = node->getPositionX() + node->getContentSize().width;
        reward->addChild(node);
    }
    reward->setPosition(box.width / 2 - width / 2, rewardY);
    detailBox->addChild(reward, 1);
    // Experience is drawn as a reward item of type 0, which loadRewardNodeShip gives the
    // experience picture. Its width is needed to align it to the right edge.
    engine::Node* experience = loadRewardNodeShip("0," + std::to_string(info.lineExperience));
    experience->setName("nodeLineExperience");
    experience->setPosition(box.width - 20 * s - experience->getContentSize().width, rewardY);
    detailBox->addChild(experience, 1);

    const float buttonY = iconY - 117 * s;
    auto* menu = engine::Menu::create();
    menu->setName("menuOrbDetail");
    menu->setPosition(0, 0);
    // An orb whose region has no portal slot gets no gathering button, since there is no name to
    // send the player to.
    if (mine->orb_number != info.requiredCount && region.size()) {
        auto* gather = createButton(shipImage("btn-ship-go-gathering.png"));
        gather->setName("btnGoGathering");
        gather->setScale(s);
        gather->setTag(index);
        gather->setPosition(box.width / 2 - 2 * s - scaledSize(gather).width / 2, buttonY);
        gather->setCallback([this](engine::Ref* sender) { goGahter(sender); });
        menu->addChild(gather);
    }
    auto* fill = createButton(shipImage("btn-ship-fill-order.png"));
    fill->setName("btnFillOrder");
    fill->setScale(s);
    fill->setTag(index);
    fill->setPosition(box.width / 2 + 2 * s + scaledSize(fill).width / 2, buttonY);
    fill->setCallback([this](engine::Ref* sender) { fillOrder(sender); });
    menu->addChild(fill);
    detailBox->addChild(menu, 1);
}

// Draws only the first item of the text. A text with no item gives an empty node, not null, so
// callers can place the result without a check.
engine::Node* ShipPanel::loadRewardNodeShip(const std::string& item) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    const auto items = ResourceString::items(item);
    if (items.empty()) return node;
    const int type = items.front().type;
    const std::string image =
        type == 0 ? "Images/Resources/experience.png" : "Images/Resources/r-" + std::to_string(type) + ".png";
    engine::Sprite* icon = iconOfWidth(image, 30 * s);
    icon->setName("imgResource");
    const engine::Size iconSize = scaledSize(icon);
    icon->setPosition(iconSize.width / 2, 0);
    node->addChild(icon);
    engine::Label* amount = whiteLabel(std::to_string(items.front().amount), 16 * s, engine::Vec2(0, 0.5f));
    amount->setName("lblReward");
    amount->setPosition(iconSize.width, 0);
    node->addChild(amount);
    // A node does not grow with its children, so the size is set by hand; the callers read it to
    // put items side by side or against an edge.
    node->setContentSize(engine::Size(iconSize.width + amount->getContentSize().width, iconSize.height));
    return node;
}

// ---- going gathering and filling

void ShipPanel::goGahter(engine::Ref*) {
    // The selected line decides, not the sender. The orb belongs to the application root, so the
    // pointer stays usable after the panel is removed.
    DBOrbs* orb = orbOf(selectedIndex);
    GameApplication* a = app();
    if (!orb || !a) return;
    a->orbToGather = orb->orbid;
    const int region = orb->region;
    GameHud* hud = a->currentHud;
    // Removing the panel can drop its last reference while this method is still running, so it
    // holds one of its own until the end.
    retain();
    removeFromParentAndCleanup(true);
    if (hud) {
        engine::log("ShipPanel: gathering orb %d in region %d", orb->orbid, region);
        if (orbPanelOpener())
            orbPanelOpener()(hud, region);
        else
            OrbPanel::loadOrbPanel(region);
    }
    release();
}

void ShipPanel::fillOrder(engine::Ref*) {
    if (selectedIndex < 0) return;
    // Stricter than orderOpen alone: a filled order is still open for the cast-off but has no line
    // left to fill.
    if (!orderOpen() || currentOrder->order_status != DBOrders::kDocked) {
        engine::log("ShipPanel: the order is no longer docked; nothing filled");
        return;
    }
    // Enough owned orbs fill the line without a question; only a purchase is asked about.
    if (missingOf(selectedIndex) <= 0) {
        completeOrder();
        return;
    }
    const std::string price = std::to_string(priceOfMissing(selectedIndex));
    std::string gems = "gems";
    // Resource 2 is what the purchase is paid with; its stored name goes into the question, and
    // "gems" stands in when the row is missing.
    if (auto row = DBResources::resourceForType(2)) gems = row->resource_name;
    AlertView* alert = AlertView::create("Complete Order???",
                                         "You need " + price + " " + gems +
                                             " to complete this order. Do you want to spend " + price + " " +
                                             gems + " to complete this order?",
                                         this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kFillTag;
    alert->show();
}

void ShipPanel::completeOrderInstatnt() {
    // The status is looked at again because the ship may have sailed while the question was open.
    if (selectedIndex < 0 || !orderOpen() || currentOrder->order_status != DBOrders::kDocked) return;
    DBMyOrb* mine = myOrbOf(selectedIndex);
    if (!mine) return;
    // The missing count and the price are worked out afresh here, so what is paid follows the orbs
    // owned at the moment of "YES", not the text of the question.
    const int missing = missingOf(selectedIndex);
    if (missing <= 0) {
        completeOrder();
        return;
    }
    const int price = priceOfMissing(selectedIndex);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    // The gems buy the orbs the line takes at once: all of it is stored, or none.
    const int owned = mine->orb_number;
    db::runStep(
        [&] {
            DBResources::addResource(2, -price);
            // The bought orbs are added and completeOrder takes the whole line off again: with 2
            // owned and 5 required, 2 + 3 = 5, then 5 - 5 = 0. completeOrder notes its own
            // starting count after the purchase, here 5, so this step keeps the 2 from before it
            // for its own undo.
            mine->orb_number += missing;
            mine->updateDatabase(mine->my_orbid);
            completeOrder();
        },
        [mine, owned] { mine->orb_number = owned; });
}

// Does not compare the owned count with the required one: both callers make sure beforehand that
// enough orbs are there. It also runs as the last part of completeOrderInstatnt's step.
void ShipPanel::completeOrder() {
    if (selectedIndex < 0 || !orderOpen()) return;
    DBMyOrb* mine = myOrbOf(selectedIndex);
    if (!mine) return;
    SingleOrbInfo& info = *lines[static_cast<size_t>(selectedIndex)];
    // A line that is not stored keeps its orbs and stays open in the panel and the yard.
    const int owned = mine->orb_number;
    DBOrders* order = currentOrder;
    const std::string filledBefore = order->my_order_values;
    const int statusBefore = order->order_status;
    SingleOrbInfo* line = &info;
    // The old values are captured by copy before the step changes them. The line is held by
    // pointer to its own heap object, which stays put as long as `lines` owns it.
    const auto putBack = [mine, owned, order, filledBefore, statusBefore, line] {
        mine->orb_number = owned;
        order->my_order_values = filledBefore;
        order->order_status = statusBefore;
        line->collected = false;
    };
    const bool stored = db::runStep(
        [&] {
            mine->orb_number -= info.requiredCount;
            mine->updateDatabase(mine->my_orbid);

            const std::vector<std::string> values = split(currentOrder->order_values, "-");
            const std::vector<std::string> filled = split(currentOrder->my_order_values, "-");
            std::vector<std::string> rebuilt;
            // The progress text is rebuilt for every entry of the order, including those the panel
            // left out, so that positions stay aligned with order_values. For "1,7,3-1,9,2" with
            // nothing filled yet, filling entry 0 gives "1,7,3-1,9,0". Entries other than the
            // filled one keep their stored count.
            for (size_t j = 0; j < values.size(); ++j) {
                const std::string count = static_cast<int>(j) == info.line
                                              ? std::to_string(info.requiredCount)
                                              : fieldOf(filled, j, 2);
                rebuilt.push_back("1," + fieldOf(values, j, 1) + "," + count);
            }
            std::string text;
            for (size_t j = 0; j < rebuilt.size(); ++j)
                text += (j ? "-" : "") + rebuilt[j];
            currentOrder->my_order_values = text;
            // Must be set before the test below, or the last line to be filled would never turn
            // the order to filled.
            info.collected = true;
            if (std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line->collected; }))
                currentOrder->order_status = DBOrders::kFilled;
            currentOrder->updateDatabase(currentOrder->orderid);

            DBResources::addResource(info.lineReward);
            addExperience(info.lineExperience);
        },
        putBack);
    // Comes before closeDetail, which resets the index used here. The button changes only when the
    // fill is stored; the detail box closes either way.
    if (stored) showCollected(selectedIndex);
    closeDetail();
}

// Only switches visibility; the line's own `collected` flag is set by completeOrder.
void ShipPanel::showCollected(int index) {
    if (index < 0 || static_cast<size_t>(index) >= lineButtons.size()) return;
    engine::MenuItemSprite* button = lineButtons[static_cast<size_t>(index)];
    if (engine::Node* node = button->getChildByName("nodeNotCollected")) node->setVisible(false);
    if (engine::Node* node = button->getChildByName("nodeCollected")) node->setVisible(true);
}

// ---- casting off

void ShipPanel::loadCastOff() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 hintAt(win.width / 2 + 250 * s, win.height / 2 + 90 * s);
    engine::Label* hint = boxedLabel("Fill all order to get bonus reward", 15 * s, 340 * s, 30 * s,
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    hint->setName("lblCastOffHint");
    hint->setPosition(hintAt);
    addChild(hint, 1);
    if (currentOrder) {
        const auto items = ResourceString::items(currentOrder->order_complete_reward);
        for (size_t i = 0; i < items.size(); ++i) {
            engine::Node* node = loadRewardNodeShip(items[i].text);
            node->setName("nodeChest-" + std::to_string(i));
            if (engine::Node* amount = node->getChildByName("lblReward"))
                amount->setPositionX(amount->getPositionX() + 10 * s);
            // The chest's items stand under the hint, one below the other, 40 * s apart.
            node->setPosition(hintAt.x - 100 * s, hintAt.y - 35 * s - 40 * s * static_cast<float>(i));
            addChild(node, 1);
        }
    }
    auto* button = createButton(shipImage("btn-ship-cast-off.png"));
    button->setName("btnCastOff");
    button->setScale(s);
    button->setPosition(win.width / 2 + 250 * s, win.height / 2 - 200 * s);
    button->setCallback([this](engine::Ref* sender) { shipCastOff(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuCastOff");
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void ShipPanel::shipCastOff(engine::Ref*) {
    if (!orderOpen()) {
        engine::log("ShipPanel: the ship has already left; nothing to cast off");
        return;
    }
    // A docked order still has open lines, so leaving gives up the chest and is asked about first.
    // A filled order leaves at once and is paid.
    if (currentOrder->order_status == DBOrders::kDocked) {
        AlertView* alert =
            AlertView::create("Cast Off Now",
                              "You won't be able to collect the reward chest unless you complete all "
                              "of the orders! Are you sure you cant to cast off now.",
                              this);
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        alert->alertTag = kCastOffTag;
        alert->show();
        return;
    }
    castOff([this] {
        for (const ResourceString::Item& item :
             ResourceString::rewardItems(currentOrder->order_complete_reward)) {
            // Experience goes through addExperience because it belongs to the player row and can
            // level the player up; the other types are added as resources.
            if (item.type == ResourceString::Experience) {
                addExperience(item.amount);
            } else {
                DBResources::addResource(item.type, item.amount);
            }
        }
    });
}

// `pay` runs inside the step and before the order's status changes. The confirmed early cast-off
// passes an empty function, so it stores the sailing without paying the chest.
void ShipPanel::castOff(const std::function<void()>& pay) {
    // The chest and the order's sailing are one step: a kill between them would let the
    // order be cast off, and paid, again.
    const bool stored = db::runStep([&] {
        pay();
        setSail();
    });
    if (!stored) {
        engine::log("ShipPanel: the cast-off of order %d was not stored", currentOrder->orderid);
        // The panel stays open after a failure, with the order put back to its stored state, so
        // the player can try again.
        reloadOrder();
        return;
    }
    closeAndCastOffShipYards();
}

void ShipPanel::setSail() {
    currentOrder->order_status = DBOrders::kSailing;
    // The start time now marks the departure and no longer the start of the filling time.
    currentOrder->order_start_time = GameApplication::getTime();
    currentOrder->updateDatabase(currentOrder->orderid);
}

void ShipPanel::reloadOrder() {
    // The order as it is stored: its row in the list took the sailing status before the commit.
    if (auto stored = DBOrders::create(currentOrder->orderid); stored->orderid == currentOrder->orderid)
        *currentOrder = *stored;
}

void ShipPanel::closeAndCastOffShipYards() {
    GameApplication* a = app();
    // Keeps the panel alive until the yards are told, as the removal may drop its last reference.
    retain();
    removeFromParentAndCleanup(true);
    if (a) {
        // A copy of the list, so the loop stays valid if a cast-off adds or removes buildings.
        const std::vector<Objects*> buildings = a->specialObjects;
        for (Objects* building : buildings)
            if (auto* yard = dynamic_cast<SpecialObjects*>(building);
                yard && yard->productId == SpecialObjects::kShipYard)
                yard->instantshipCastOff();
    }
    release();
}

// Pays nothing and does not write the order itself; it closes the panel and hands the departure to
// the yards. Nothing happens once the ship has sailed.
void ShipPanel::castOff() {
    if (orderOpen()) closeAndCastOffShipYards();
}

void ShipPanel::instantCastOff() {
    if (orderOpen()) closeAndCastOffShipYards();
}

void ShipPanel::alertViewCallBack(int alertTag, int buttonIndex) {
    // "NO" is added first and "YES" second in both questions, so index 1 is "YES"; every other
    // answer changes nothing.
    if (buttonIndex != 1) return;
    if (alertTag == kFillTag) {
        completeOrderInstatnt();
    } else if (alertTag == kCastOffTag) {
        // The ship can leave while the question is open, and casting off again would restart its
        // journey. The fill branch needs no such test here because completeOrderInstatnt makes its
        // own.
        if (!orderOpen()) {
            engine::log("ShipPanel: the ship has already left; nothing to cast off");
            return;
        }
        castOff([] {});
    }
}
