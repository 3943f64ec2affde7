/*
 * Lets the player fill the slots of one team from a scrolling table of fighters and keeps the
 * choice when OK is tapped. The screen works on its own copies of the application's parallel row
 * lists, where one index means the same fighter throughout, and slotFighterIndex ties each slot to
 * such an index. A tap on a table button or on a slot's cross changes the copy's membership, the
 * slot and the button picture together. finishCallBack then turns slots into order numbers, saves
 * the copies, writes them back to the application's lists, informs the owner and closes the
 * screen.
 */
#include "fight/ChooseTeamMember.h"

#include <algorithm>

#include "battle/FightDragon.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "fight/FightDragon_Auto.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kTeam = "Images/Fight/ChooseTeamMember/";
// The row count and the cell builder both use this number, so they stay in step when it changes;
// the buttons and their gaps must still fit the cell's width.
constexpr int kPerRow = 4;

float s() {
    return UiMetrics::scale();
}

// The size a node takes up on its parent. The content size leaves the node's own scale out: a
// picture 100 wide at scale 1.5 covers 150.
engine::Size scaled(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

// `fontSize` in the parent's own points: 20 scaled points on the screen by default, plain 20 inside a
// picture that carries the scale already.
engine::Label* whiteLabel(const std::string& text, const engine::Size& box, float fontSize = 20 * s()) {
    engine::Label* label = StorePanel::createBattleLabelWithoutBold(text, fontSize);
    label->setColor(engine::Color3B(255, 255, 255));
    label->setDimensions(box.width, box.height);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    label->setVerticalAlignment(engine::TextVAlignment::Center);
    return label;
}

// Slots count from 0 in the code and from 1 on the screen, so slot 0 is captioned with 1. Without
// an application object the word is missing but the number stays.
std::string selectText(int slot) {
    GameApplication* app = GameApplication::sharedApplication();
    return "Select " + (app ? app->themeWord : std::string()) + " " + std::to_string(slot + 1);
}

// Makes separate row objects, so changes on this screen leave the application's rows alone until
// OK. A null row becomes a default row instead of being skipped, which keeps the indexes of the
// parallel lists aligned and lets later code use fighters[i] without a null check.
template <class Row>
void copyRows(const RowList<Row>& from, std::vector<std::unique_ptr<Row>>& to) {
    to.clear();
    for (const auto& row : from)
        to.push_back(row ? std::make_unique<Row>(*row) : std::make_unique<Row>());
}

// The log line comes first, so the message leaves a trace even when no alert could be made.
void showAlert(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    engine::logLine("ChooseTeamMember: " + title + " " + message);
    if (AlertView* alert = AlertView::create(title, message, delegate)) {
        alert->addButtonWithTitle("OK");
        alert->alertTag = tag;
        alert->show();
    }
}

}  // namespace

// The owner arrives as an untyped pointer and finishCallBack casts it by kind, so the two must
// match, and the owner must still exist when OK is tapped.
ChooseTeamMember* ChooseTeamMember::create(void* owner, int team, int kind) {
    return engine::createWith<ChooseTeamMember>(owner, team, kind);
}

// The order of the steps counts. The rows must be copied before the table asks for its cells and
// before the slots look up their members, and the OK button takes its x from slot 0, which
// loadOwnedNode makes.
bool ChooseTeamMember::init(void* owner, int team, int kind) {
    if (!StorePanel::init()) return false;
    setName("ChooseTeamMember");
    ownerScene = owner;
    teamId = team;
    ownerKind = kind;
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("ChooseTeamMember::Open", "0", "0", 1);
    loadBackGround();
    // When the safe area starts to the right of the window's edge, the picture is scaled to the
    // full window width: 2400 over a picture 2000 wide gives 1.2. The width test avoids a division
    // by zero.
    if (background) {
        const float left = UiMetrics::safeArea().origin.x;
        const float w = background->getContentSize().width;
        if (left > 0 && w > 0)
            background->setScale(UiMetrics::winSize().width / w);
        else
            background->setScale(s());
    }
    loadTopBar(kTeam + "bg-choose-team-top-bar.png");
    loadBackButton();
    if (GameApplication* app = GameApplication::sharedApplication()) {
        copyRows(app->dragonFighters, fighters);
        copyRows(app->dragonProducts, fighterProducts);
        copyRows(app->dragonProductInfos, fighterCatalogue);
        copyRows(app->dragonFighterAttributes, fighterAttributes);
    }
    // Fighters past the limit stay in the copies and are saved with the others; they just can't be
    // picked from the table.
    if (fighters.size() > static_cast<size_t>(kMaxButtons))
        engine::logLine("ChooseTeamMember: " + std::to_string(fighters.size()) +
                        " fighters; only the first " + std::to_string(kMaxButtons) + " get a button");
    loadTableView();
    loadOwnedNode();
    loadOkButton();
    return true;
}

void ChooseTeamMember::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    StorePanel::removeFromParentAndCleanup(cleanup);
}

// Measured from the window's middle, the table starts 530 scaled points to the left. Its cells are
// 650 wide and so end at 120 on the right, short of the slots, whose left edge is at 150.
void ChooseTeamMember::loadTableView() {
    const engine::Size win = UiMetrics::winSize();
    fighterTable =
        engine::TableView::create(this, engine::Size(750 * s(), getContentSize().height - 110 * s()));
    fighterTable->setName("tableFighters");
    fighterTable->setDirection(engine::ScrollView::Direction::Vertical);
    fighterTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    fighterTable->setDelegate(this);
    fighterTable->setPosition(win.width / 2 - 530 * s(), 10 * s());
    addChild(fighterTable, 15);
    fighterTable->reloadData();
}

engine::Size ChooseTeamMember::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size ChooseTeamMember::cellSizeForTable(engine::TableView*) {
    return engine::Size(650 * s(), 200 * s());
}

// Rounds up so that a last, partly filled row still gets a cell: 9 fighters give (9 + 3) / 4 = 3
// rows, and 0 fighters give none.
ssize_t ChooseTeamMember::numberOfCellsInTableView(engine::TableView*) {
    const size_t shown = std::min(fighters.size(), static_cast<size_t>(kMaxButtons));
    return static_cast<ssize_t>((shown + kPerRow - 1) / kPerRow);
}

// Fills a new or recycled cell. A recycled one still holds the buttons of its earlier row, so they
// are removed first. Row 2, column 1 shows fighter 2 * 4 + 1 = 9, and the last row stops where the
// fighters end.
engine::TableViewCell* ChooseTeamMember::tableCellAtIndex(engine::TableView* table, ssize_t row) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    const size_t shown = std::min(fighters.size(), static_cast<size_t>(kMaxButtons));
    for (int k = 0; k < kPerRow; ++k) {
        const size_t index = static_cast<size_t>(row) * kPerRow + static_cast<size_t>(k);
        if (index >= shown) break;
        // The pressed picture is that of the opposite state, so a held button shows what the tap
        // would lead to. setButtonLook follows the same pairing.
        const bool member = DBMyFighter::isInteam(fighters[index].get(), teamId);
        const std::string normal = kTeam + (member ? "bg-fighter-selected.png" : "bg-fighter-normal.png");
        const std::string pressed = kTeam + (member ? "bg-fighter-normal.png" : "bg-fighter-selected.png");
        ScrollableButton* button = createScrollableButton(normal, pressed);
        if (!button) continue;
        button->setName("btnFighter");
        // The button already carries the scale in its picture; what stands on it is placed on the
        // picture, in the picture's own points.
        const engine::Size size = scaled(button);
        button->setPosition(k * (size.width + 5 * s()) + size.width / 2, 100 * s());
        // The tag is the fighter's index; buttonClicked finds the row by it and setButtonLook
        // checks that the button still stands for that fighter.
        button->setTag(static_cast<int>(index));
        button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
        cell->addChild(button);
        fighterButtons[index] = button;
        engine::Sprite* plate = button->getSprite();
        const engine::Size inner = plate->getContentSize();
        // The side lists may be shorter than the fighters. A missing entry is passed on as null,
        // and without a catalogue row the flag is left out.
        const DBProduct* product = index < fighterCatalogue.size() ? fighterCatalogue[index].get() : nullptr;
        const DBMyProduct* owned = index < fighterProducts.size() ? fighterProducts[index].get() : nullptr;
        engine::Sprite* icon = engine::Sprite::create(Objects::getIconName(product, owned));
        icon->setName("imgFighterIcon");
        const engine::Size iconSize = icon->getContentSize();
        icon->setPosition(inner.width - 10 - iconSize.width / 2, 10 + iconSize.height / 2);
        plate->addChild(icon);
        if (product) {
            engine::Node* flag = loadHabitatFlagWithScale(product, 30 * s());
            const engine::Size flagSize = scaled(flag);
            flag->setPosition(inner.width - 10 - flagSize.width / 2, inner.height - 8 - flagSize.height / 2);
            plate->addChild(flag, 1);
        }
        engine::Sprite* badge = engine::Sprite::create(kTeam + "bg-dragon-level.png");
        const engine::Size badgeSize = badge->getContentSize();
        badge->setPosition(15 + badgeSize.width / 2, inner.height - 15 - badgeSize.height / 2);
        plate->addChild(badge, 1);
        engine::Label* level = whiteLabel(std::to_string(fighters[index]->fighter_level), badgeSize, 20);
        level->setPosition(badgeSize.width / 2, badgeSize.height / 2);
        badge->addChild(level);
    }
    return cell;
}

// Makes the empty slots first and then puts the current team into them. The clamp keeps every
// index inside slotNodes and slotFighterIndex; without an application object there are no slots at
// all.
void ChooseTeamMember::loadOwnedNode() {
    const engine::Size win = UiMetrics::winSize();
    GameApplication* app = GameApplication::sharedApplication();
    const int teamSize = app ? app->teamSize : 0;
    slots = std::clamp(teamSize, 0, kMaxSlots);
    if (teamSize > kMaxSlots)
        engine::logLine("ChooseTeamMember: a team of " + std::to_string(teamSize) + " shows its first " +
                        std::to_string(kMaxSlots) + " slots");
    slotFighterIndex.fill(-1);
    slotContainer = engine::Node::create();
    slotContainer->setName("slotContainer");
    addChild(slotContainer, 15);
    for (int i = 0; i < slots; ++i) {
        engine::Node* slot = engine::Node::create();
        slot->setName("nodeSlot" + std::to_string(i));
        engine::Sprite* back = engine::Sprite::create(kTeam + "bg-choose-team-slot.png");
        back->setName("imgSlotBack");
        back->setScale(s());
        slot->addChild(back);
        engine::Label* label = whiteLabel(selectText(i), scaled(back));
        label->setName("lblSelectMonster");
        slot->addChild(label, 1);
        const engine::Size size = scaled(back);
        // Slot 0 stands one slot height and a gap above the middle, slot 1 at the middle and slot
        // 2 the same distance below, all shifted down by 10 scaled points.
        slot->setPosition(win.width / 2 + size.width / 2 + 150 * s(),
                          win.height / 2 + static_cast<float>(1 - i) * (size.height + 5 * s()) - 10 * s());
        slotContainer->addChild(slot);
        slotNodes[static_cast<size_t>(i)] = slot;
    }
    auto team = DBMyFighter::teamMemberOwned(teamId);
    DBMyFighter::setOrderFighterList(team, teamId);
    // The team's rows are objects of their own, so each is matched to the copies by id. A member
    // without a match leaves its slot free, and members beyond the last slot are not shown.
    for (size_t j = 0; j < team.size() && j < static_cast<size_t>(slots); ++j) {
        const int index = getObjectAtIndex(team[j].get());
        if (index >= 0) addOwnedFighterInfo(static_cast<int>(j), index);
    }
}

// Puts a fighter into a slot, replacing the one shown there. It changes the slot alone; the
// membership in the row is up to the caller. The caption is blanked, not removed, so that
// removeOwnedFighterInfo can write it again.
void ChooseTeamMember::addOwnedFighterInfo(int slot, int fighterIndex) {
    if (slot < 0 || slot >= slots || !slotNodes[static_cast<size_t>(slot)]) return;
    if (fighterIndex < 0 || static_cast<size_t>(fighterIndex) >= fighters.size()) return;
    engine::Node* node = slotNodes[static_cast<size_t>(slot)];
    slotFighterIndex[static_cast<size_t>(slot)] = fighterIndex;
    if (auto* label = dynamic_cast<engine::Label*>(node->getChildByName("lblSelectMonster")))
        label->setString("");
    if (engine::Node* old = node->getChildByName("nodeFigterInfo")) old->removeFromParentAndCleanup(true);
    const size_t i = static_cast<size_t>(fighterIndex);
    const engine::Size box = scaled(node->getChildByName("imgSlotBack"));
    engine::Node* info = engine::Node::create();
    info->setName("nodeFigterInfo");
    node->addChild(info, 2);
    const DBProduct* product = i < fighterCatalogue.size() ? fighterCatalogue[i].get() : nullptr;
    SpineObject* dragon = SpineObject::create(product);
    dragon->setPosition(100 * s(), -40 * s());
    dragon->startAnimation(1, true);
    info->addChild(dragon, 1000);
    engine::Sprite* badge = engine::Sprite::create(kTeam + "bg-dragon-level.png");
    badge->setScale(s());
    const engine::Size badgeSize = scaled(badge);
    badge->setPosition(-box.width / 2 + 15 * s() + badgeSize.width / 2,
                       box.height / 2 - 5 * s() - badgeSize.height / 2);
    info->addChild(badge);
    // The badge carries the scale already, so the text gets the plain size 20 and the badge's
    // unscaled box; the default font size would apply the scale twice.
    engine::Label* level =
        whiteLabel(std::to_string(fighters[i]->fighter_level), badge->getContentSize(), 20);
    level->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    badge->addChild(level);
    engine::Node* stats = loadFighterInfo(fighters[i].get());
    stats->setPosition(-box.width / 2 + 35 * s(), -scaled(stats).height / 2);
    info->addChild(stats);
    engine::MenuItemSprite* remove = createButton(GlobalConstants::StorePath + "btn-cross.png");
    remove->setName("btnRemoveFighter");
    const float h = remove->getContentSize().height;
    // Brings the cross to a height of 25 scaled points whatever its picture measures: a picture 50
    // high gets half of s(). A height of zero falls back to the plain scale.
    remove->setScale(h > 0 ? 25 * s() / h : s());
    // The tag is the slot, not the fighter, so the callback looks up who stands there at the time
    // of the tap.
    remove->setTag(slot);
    remove->setCallback([this](engine::Ref* sender) { removeFighterCallBack(sender); });
    const engine::Size removeSize = scaled(remove);
    engine::Menu* menu = engine::Menu::create(remove);
    menu->setPosition(box.width / 2 - 2.5f * s() - removeSize.width / 2,
                      box.height / 2 - 2.5f * s() - removeSize.height / 2);
    info->addChild(menu, 1);
}

// Frees the slot without moving the others up. The gap stays until buttonClicked fills it with the
// next fighter added.
void ChooseTeamMember::removeOwnedFighterInfo(int slot) {
    if (slot < 0 || slot >= slots || !slotNodes[static_cast<size_t>(slot)]) return;
    engine::Node* node = slotNodes[static_cast<size_t>(slot)];
    slotFighterIndex[static_cast<size_t>(slot)] = -1;
    if (engine::Node* info = node->getChildByName("nodeFigterInfo")) info->removeFromParentAndCleanup(true);
    if (auto* label = dynamic_cast<engine::Label*>(node->getChildByName("lblSelectMonster")))
        label->setString(selectText(slot));
}

// Shows the membership as the row has it now, so callers change the row first. They have also
// checked the index against the fighters. A fighter whose button is not on the table needs nothing
// here, because tableCellAtIndex picks the right picture when it builds the cell.
void ChooseTeamMember::setButtonLook(int fighterIndex) {
    if (fighterIndex < 0 || fighterIndex >= kMaxButtons || !fighterTable) return;
    ScrollableButton* button = fighterButtons[static_cast<size_t>(fighterIndex)];
    // A recycled cell's button may stand for another dragon now.
    if (!button || button->getTag() != fighterIndex || !button->getParent()) return;
    const bool member = DBMyFighter::isInteam(fighters[static_cast<size_t>(fighterIndex)].get(), teamId);
    button->setImage(kTeam + (member ? "bg-fighter-selected.png" : "bg-fighter-normal.png"),
                     ScrollableButton::Normal);
    button->setImage(kTeam + (member ? "bg-fighter-normal.png" : "bg-fighter-selected.png"),
                     ScrollableButton::Pressed);
}

void ChooseTeamMember::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= fighters.size()) return;
    const size_t i = static_cast<size_t>(index);
    // Membership is tested before the level, so a member below level 4 can still be taken out.
    if (DBMyFighter::isInteam(fighters[i].get(), teamId)) {
        removeFighter(getObjectAtIndex(fighters[i].get()));
        return;
    }
    const DBMyProduct* owned = i < fighterProducts.size() ? fighterProducts[i].get() : nullptr;
    // The level of the owned product decides, not the fighter level on the badge: 3 is refused, 4
    // is accepted.
    if (Objects::getProductLevel(owned) < 4) {
        const std::string name = i < fighterCatalogue.size() ? fighterCatalogue[i]->name : std::string();
        showAlert(this, "Can't Add in team???", "Update " + name + " to level 4 to add in team.", 2);
        return;
    }
    // With every slot taken the tap does nothing. The slot is found before the row is changed, so
    // no fighter joins the team without a place to be shown.
    const int slot = getEmptySlotIndex();
    if (slot < 0) return;
    DBMyFighter::addFighterInTeam(fighters[i].get(), teamId);
    addOwnedFighterInfo(slot, index);
    setButtonLook(index);
}

// The common way out of the team for a table tap and a slot's cross. The row changes first because
// setButtonLook reads it.
void ChooseTeamMember::removeFighter(int fighterIndex) {
    if (fighterIndex < 0 || static_cast<size_t>(fighterIndex) >= fighters.size()) return;
    DBMyFighter::removeFighterFromTeam(fighters[static_cast<size_t>(fighterIndex)].get(), teamId);
    // A saved member that no slot shows only leaves the team.
    const int slot = getSlotIndex(fighterIndex);
    if (slot >= 0) removeOwnedFighterInfo(slot);
    setButtonLook(fighterIndex);
}

void ChooseTeamMember::removeFighterCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int slot = node ? node->getTag() : -1;
    if (slot < 0 || slot >= slots) return;
    // A free slot holds -1, which removeFighter turns away.
    removeFighter(slotFighterIndex[static_cast<size_t>(slot)]);
}

// Lines the button up with the slots, or puts it 300 scaled points right of the middle when the
// team has none.
void ChooseTeamMember::loadOkButton() {
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* ok = createButtonWithLabel(kTeam + "btn-choose-team-ok.png", "OK", 30 * s(), 1);
    ok->setName("btnOk");
    ok->setScale(s());
    ok->setCallback([this](engine::Ref* sender) { finishCallBack(sender); });
    engine::Menu* menu = engine::Menu::create(ok);
    const engine::Size size = scaled(ok);
    const float slotX = slotNodes[0] ? slotNodes[0]->getPosition().x : win.width / 2 + 300 * s();
    // Its bottom edge 10 scaled points above the window's: in the smaller windows the lowest slot
    // reaches down near the bottom, and a higher button would cover that slot's caption.
    menu->setPosition(slotX, 10 * s() + size.height / 2);
    addChild(menu, 16);
}

// An empty team is refused before anything is saved, and the screen stays open.
void ChooseTeamMember::finishCallBack(engine::Ref*) {
    if (getOwedFighterCount() == 0) {
        showAlert(this, "Can't Battle???", "You need one fighter.", 1);
        return;
    }
    // Each fighter is saved, not just the team, so those taken out lose their old order number. A
    // fighter in slot 2 gets order 3; one without a slot gets 0. The single transaction keeps the
    // orders of the whole team together.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (size_t j = 0; j < fighters.size(); ++j) {
            const int slot = getSlotIndex(static_cast<int>(j));
            DBMyFighter::setFighterOrder(fighters[j].get(), teamId, slot >= 0 ? slot + 1 : 0);
            fighters[j]->updateDatabase();
        }
    });
    // Rows are matched by index, which relies on the application's list keeping its order while
    // the screen is open. Assigning into the existing object lets other holders of the same row
    // see the new team; a new object is made just where the row was null.
    if (GameApplication* app = GameApplication::sharedApplication()) {
        for (size_t k = 0; k < app->dragonFighters.size() && k < fighters.size(); ++k) {
            if (app->dragonFighters[k])
                *app->dragonFighters[k] = *fighters[k];
            else
                app->dragonFighters[k] = std::make_shared<DBMyFighter>(*fighters[k]);
        }
    }
    // Teams with other ids are saved without a call to the owner. The call comes after the
    // application's rows are up to date, so an owner that reads them finds the new team.
    if ((teamId == 1 || teamId == 1001) && ownerScene) {
        if (ownerKind == kOwnerFightDragonAuto)
            static_cast<FightDragon_Auto*>(ownerScene)->changeOwnedFighters();
        else if (ownerKind == kOwnerFightDragon)
            static_cast<FightDragon*>(ownerScene)->changeOwnedFighters();
    }
    // Leaving the parent may drop the last reference to this screen; the extra one keeps the
    // object alive until the removal has returned.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

// Finds the lowest free slot, so gaps fill from the top: with slots 0 and 2 taken the answer is 1.
// The result is -1 when the team is full.
int ChooseTeamMember::getEmptySlotIndex() const {
    for (int i = 0; i < slots; ++i)
        if (slotFighterIndex[static_cast<size_t>(i)] == -1) return i;
    return -1;
}

// Takes a real fighter index. Since -1 marks a free slot, a search for -1 would find the first
// free one instead of failing; both callers pass 0 or more.
int ChooseTeamMember::getSlotIndex(int fighterIndex) const {
    for (int i = 0; i < slots; ++i)
        if (slotFighterIndex[static_cast<size_t>(i)] == fighterIndex) return i;
    return -1;
}

// Compares ids, not pointers, because the rows from teamMemberOwned are not the objects held in
// fighters.
int ChooseTeamMember::getObjectAtIndex(const DBMyFighter* fighter) const {
    if (!fighter) return -1;
    for (size_t i = 0; i < fighters.size(); ++i)
        if (fighters[i]->my_fighterid == fighter->my_fighterid) return static_cast<int>(i);
    return -1;
}

// Counts the filled slots, so a saved member that no slot shows does not count towards the one
// fighter OK asks for.
int ChooseTeamMember::getOwedFighterCount() const {
    int count = 0;
    for (int i = 0; i < slots; ++i)
        if (slotFighterIndex[static_cast<size_t>(i)] >= 0) ++count;
    return count;
}
