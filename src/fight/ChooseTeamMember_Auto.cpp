/*
 * Builds a screen with a short row of team slots above a sideways-scrolling table of fighters, and
 * lets the player move fighters between the two before a fight. All editing happens on copies of
 * the application's rows, made at start-up. One index ties everything together: it is the position
 * in the four copied lists, the table cell number and the tag of the fighter's button, and
 * slotFighters holds it for each filled slot. A tap changes both the copy's team state and
 * slotFighters, and the two must stay in step. Confirming turns slotFighters into stored order
 * numbers, copies the rows back into the application and, for some fight types, has the owner
 * scene start the fight.
 */
#include "fight/ChooseTeamMember_Auto.h"

#include "battle/FightDragon.h"
#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "fight/FightDragon_Auto.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kFolder = "Images/Fight/ChooseTeamMemberAuto/";

std::string image(const std::string& name) {
    return kFolder + name;
}

float s() {
    return UiMetrics::scale();
}

// The word after "Select " is read on each call, so a slot emptied later gets its prompt from the
// same source as at start-up. With no application the text is just "Select ".
std::string selectText() {
    GameApplication* app = GameApplication::sharedApplication();
    return "Select " + (app ? app->themeWord : std::string());
}

// Makes deep copies, so edits don't reach the application's rows. A null row becomes a
// default-built one rather than being skipped: this keeps the positions of the four lists aligned
// and lets later code dereference any element without a null check.
template <class Row>
std::vector<std::unique_ptr<Row>> copies(const RowList<Row>& rows) {
    std::vector<std::unique_ptr<Row>> out;
    for (const auto& row : rows)
        out.push_back(row ? std::make_unique<Row>(*row) : std::make_unique<Row>());
    return out;
}

}  // namespace

ChooseTeamMember_Auto* ChooseTeamMember_Auto::create(void* owner, int fightType, int ownerKind) {
    return engine::createWith<ChooseTeamMember_Auto>(owner, fightType, ownerKind);
}

// Bounds every loop and check over the slot arrays: the configured size is clamped to 0..kSlots,
// and 3 is the size asked for when there is no application. With kSlots at 5, for instance, a size
// of 8 would give 5 and a size of -1 would give 0.
int ChooseTeamMember_Auto::teamSlots() const {
    GameApplication* app = GameApplication::sharedApplication();
    const int size = app ? app->teamSize : 3;
    return std::max(0, std::min(size, kSlots));
}

// The order of the steps matters. The fight type must be set before the team is loaded, the copies
// must exist before team members can be matched to them, and the slots must be filled before the
// table, because each cell asks getSlotIndex whether to show its mark.
bool ChooseTeamMember_Auto::init(void* ownerScene, int type, int kind) {
    if (!StorePanel::init()) return false;
    setName("ChooseTeamMember_Auto");
    owner = ownerScene;
    fightType = type;
    ownerKind = kind;
    const engine::Size win = UiMetrics::winSize();
    loadBackGround(image("bg-choose-team.png"));
    if (background) background->setPosition(engine::Vec2(win.width / 2, win.height / 2 + 50 * s()));
    loadBackButton();
    if (GameApplication* app = GameApplication::sharedApplication()) {
        // The four lists are parallel: element i of each describes the same dragon. The later
        // three may be shorter, so readers check their sizes separately.
        fighterCopies = copies(app->dragonFighters);
        rowCopies = copies(app->dragonProducts);
        productCopies = copies(app->dragonProductInfos);
        attributeCopies = copies(app->dragonFighterAttributes);
    }
    engine::Sprite* elements = engine::Sprite::create(image("choose-team-elements.png"));
    elements->setScale(s());
    elements->setPosition(engine::Vec2(win.width / 2, win.height / 2 + 130 * s()));
    addChild(elements);
    loadOwnedFighterList();
    loadFighterList();
    loadOkButton();
    return true;
}

void ChooseTeamMember_Auto::loadOwnedFighterList() {
    const engine::Size win = UiMetrics::winSize();
    engine::Sprite* strip = engine::Sprite::create(image("bg-team-icons.png"));
    strip->setScale(s());
    strip->setPosition(engine::Vec2(win.width / 2, win.height / 2 - 10 * s()));
    addChild(strip);
    engine::Node* holder = engine::Node::create();
    addChild(holder, 15);
    const float t = strip->getContentSize().width * s();
    for (int i = 0; i < teamSlots(); ++i) {
        // -1 marks a free slot; 0 can't, since it is the index of the first fighter.
        slotFighters[i] = -1;
        slotNodes[i] = engine::Node::create();
        slotNodes[i]->setName("nodeSlot" + std::to_string(i));
        holder->addChild(slotNodes[i]);
        engine::MenuItemSprite* button = createButton(image("btn-single-team-icons.png"));
        button->setScale(s());
        // The tag carries the slot number to removeFighterCallBack, whereas the buttons in the
        // table carry a fighter index.
        button->setTag(i);
        button->setName("btnSlot");
        button->setCallback([this](engine::Ref* sender) { removeFighterCallBack(sender); });
        engine::Menu* menu = engine::Menu::create(button);
        menu->setPosition(engine::Vec2::ZERO);
        slotNodes[i]->addChild(menu);
        const float b = button->getContentSize().width * s();
        engine::Label* label = createBattleLabelWithoutBold(selectText(), 20 * s());
        label->setName("lblSelectMonster");
        label->setColor(engine::Color3B(255, 255, 255));
        label->setDimensions(b, button->getContentSize().height * s());
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        label->setVerticalAlignment(engine::TextVAlignment::Center);
        slotNodes[i]->addChild(label, 1);
        // Places the slots from the strip's left edge, measured from its centre. With a scale of
        // 1, a strip 600 wide and buttons 100 wide, slot 0 lies at 50 - 300 + 20 = -230 and slot 1
        // at -115. From slot 2 on, 40 more is added, so slot 2 lies at 40 instead of 0.
        float x = b / 2 - t / 2 + 20 * s() + static_cast<float>(i) * (b + 15 * s());
        if (i >= 2) x += 40 * s();
        slotNodes[i]->setPosition(strip->getPosition() + engine::Vec2(x, 0));
    }
    auto team = DBMyFighter::teamMemberOwned(fightType);
    DBMyFighter::setOrderFighterList(team, fightType);
    for (const auto& member : team) {
        // Stored order numbers start at 1 and slots at 0. An order of 0 gives -1 and is skipped,
        // as is an order beyond the current team size.
        const int slot = DBMyFighter::getFighterOrder(member.get(), fightType) - 1;
        if (slot < 0 || slot >= teamSlots()) continue;
        // The team rows were loaded separately from the copies, so they are different objects and
        // are matched by fighter id. A member without a copy gets no slot.
        const int index = getObjectAtIndex(member.get());
        if (index >= 0) addOwnedFighterInfo(slot, index);
    }
}

// Changes only the slot's record and its picture; the team state in the copy is the caller's job.
// A slot that already has a card loses it first, so if two members are loaded with the same order,
// the later one takes the slot.
void ChooseTeamMember_Auto::addOwnedFighterInfo(int slot, int index) {
    if (slot < 0 || slot >= teamSlots()) return;
    slotFighters[slot] = index;
    if (auto* label = dynamic_cast<engine::Label*>(slotNodes[slot]->getChildByName("lblSelectMonster")))
        label->setString("");
    if (engine::Node* old = slotNodes[slot]->getChildByName("nodeFigterInfo"))
        old->removeFromParentAndCleanup(true);
    engine::Node* card = getFighterNode(index);
    card->setName("nodeFigterInfo");
    slotNodes[slot]->addChild(card, 2);
}

// The reverse of addOwnedFighterInfo: frees the slot and brings the prompt back. A caller that
// still needs the fighter's index must read it beforehand, as it is overwritten here.
void ChooseTeamMember_Auto::removeOwnedFighterInfo(int slot) {
    if (slot < 0 || slot >= teamSlots()) return;
    slotFighters[slot] = -1;
    if (engine::Node* card = slotNodes[slot]->getChildByName("nodeFigterInfo"))
        card->removeFromParentAndCleanup(true);
    if (auto* label = dynamic_cast<engine::Label*>(slotNodes[slot]->getChildByName("lblSelectMonster")))
        label->setString(selectText());
}

// Draws the card used both in the slots and in the table cells, with the icon's centre as origin.
// An index out of range gives an empty node, not null, so callers can name and add the result
// directly.
engine::Node* ChooseTeamMember_Auto::getFighterNode(int index) {
    engine::Node* card = engine::Node::create();
    if (index < 0 || static_cast<size_t>(index) >= fighterCopies.size()) return card;
    const size_t i = static_cast<size_t>(index);
    const DBProduct* product = i < productCopies.size() ? productCopies[i].get() : nullptr;
    const DBMyProduct* row = i < rowCopies.size() ? rowCopies[i].get() : nullptr;
    engine::Sprite* icon = engine::Sprite::create(Objects::getIconName(product, row));
    icon->setName("imgProductIcon");
    const float h = icon->getContentSize().height;
    // Brings icons of any size to a height of 90 scaled units: at a scale of 1, an icon 180 high
    // is drawn at 0.5. The check avoids a division by zero for an image without height.
    if (h > 0) icon->setScale(90 * s() / h);
    card->addChild(icon);
    // Width and height as drawn, after scaling; the labels and flags are placed from these. For a
    // 90 by 90 icon at a scale of 1, the level goes to (35, 35) and the name to (0, -40).
    const float w = icon->getContentSize().width * icon->getScaleX();
    const float ih = h * icon->getScaleY();
    engine::Label* level = createBattleLabel(std::to_string(Objects::getProductLevel(row)), 16 * s());
    level->setColor(engine::Color3B(0, 0, 0));
    level->setDimensions(w, 30 * s());
    level->setHorizontalAlignment(engine::TextHAlignment::Center);
    level->setVerticalAlignment(engine::TextVAlignment::Center);
    level->setPosition(engine::Vec2(w / 2 - 10 * s(), ih / 2 - 10 * s()));
    card->addChild(level, 1);
    engine::Label* name = createBattleLabel(fighterCopies[i]->fighter_name, 12 * s());
    name->setName("lblFighterName");
    name->setColor(engine::Color3B(0, 0, 0));
    name->setDimensions(w, 30 * s());
    name->setHorizontalAlignment(engine::TextHAlignment::Center);
    name->setVerticalAlignment(engine::TextVAlignment::Center);
    name->setPosition(engine::Vec2(0, -ih / 2 + 5 * s()));
    card->addChild(name, 1);
    if (product) {
        engine::Node* flags = loadHabitatFlagWithScale(product, 20 * s());
        // The flags' drawn height is needed to keep them below the icon's top edge: with an icon
        // 90 high and flags 20 high, y is 45 - 10 - 5 = 30.
        const float fh = flags->getContentSize().height * flags->getScaleY();
        flags->setPosition(engine::Vec2(-w / 2 + 5 * s(), ih / 2 - fh / 2 - 5 * s()));
        card->addChild(flags, 1);
    }
    return card;
}

void ChooseTeamMember_Auto::loadFighterList() {
    const engine::Size win = UiMetrics::winSize();
    engine::Sprite* back = engine::Sprite::create(image("bg-fighter-list.png"));
    back->setScale(s());
    back->setPosition(engine::Vec2(win.width / 2, win.height / 2 - 260 * s()));
    addChild(back);
    const engine::Size size(back->getContentSize().width * s(), back->getContentSize().height * s());
    // The table is 10 scaled units narrower than its background and starts 5 in from the left,
    // which leaves an equal margin on both sides.
    fighterTable = engine::TableView::create(this, engine::Size(size.width - 10 * s(), size.height));
    fighterTable->setName("tableFighters");
    fighterTable->setDirection(engine::ScrollView::Direction::Horizontal);
    fighterTable->setDelegate(this);
    fighterTable->setPosition(back->getPosition().x - size.width / 2 + 5 * s(),
                              back->getPosition().y - size.height / 2 + 2.5f * s());
    addChild(fighterTable, 15);
    // Makes the table ask this object for its cells, so the copies and slotFighters must be ready
    // by now.
    fighterTable->reloadData();
}

engine::Size ChooseTeamMember_Auto::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return engine::Size(110 * s(), 120 * s());
}

engine::Size ChooseTeamMember_Auto::cellSizeForTable(engine::TableView*) {
    return engine::Size(110 * s(), 120 * s());
}

ssize_t ChooseTeamMember_Auto::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(fighterCopies.size());
}

// Cells are reused while scrolling, so one may arrive with another fighter's content. Everything
// is removed and built again for idx, and the mark is worked out from slotFighters, not remembered
// in the cell.
engine::TableViewCell* ChooseTeamMember_Auto::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    ScrollableButton* button = createScrollableButton(image("btn-fighter-icon.png"));
    if (!button) return cell;
    button->setName("btnFighter");
    const engine::Size bs = button->getContentSize();
    button->setPosition(bs.width / 2, bs.height / 2);
    // buttonClicked reads the fighter's index back from this tag.
    button->setTag(static_cast<int>(idx));
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    cell->addChild(button);
    engine::Node* card = getFighterNode(static_cast<int>(idx));
    card->setName("nodeFigterInfo");
    card->setPosition(button->getPosition());
    cell->addChild(card, 1);
    engine::Sprite* mark = engine::Sprite::create(image("fighter-selected.png"));
    mark->setName("imgFighterSelected");
    mark->setScale(s());
    // On the right edge's middle: in the top corner it would hide the level.
    mark->setPosition(bs.width - mark->getContentSize().width / 2, bs.height / 2);
    mark->setVisible(getSlotIndex(static_cast<int>(idx)) >= 0);
    cell->addChild(mark, 2);
    return cell;
}

// Updates the mark in place, without reloading the table. A fighter with no cell at the moment
// needs nothing, because tableCellAtIndex sets the mark when it builds the cell.
void ChooseTeamMember_Auto::setSelectedFighterImage(int index) {
    if (!fighterTable) return;
    engine::TableViewCell* cell = fighterTable->cellAtIndex(index);
    if (!cell) return;
    if (engine::Node* mark = cell->getChildByName("imgFighterSelected"))
        mark->setVisible(getSlotIndex(index) >= 0);
}

// Toggles a fighter. Membership is tested before level, so a fighter already in the team can be
// taken out whatever its level. Otherwise level 3 brings up the alert and level 4 passes, and when
// no slot is free the tap changes nothing.
void ChooseTeamMember_Auto::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= fighterCopies.size()) return;
    DBMyFighter* copy = fighterCopies[static_cast<size_t>(index)].get();
    const DBMyProduct* row =
        static_cast<size_t>(index) < rowCopies.size() ? rowCopies[static_cast<size_t>(index)].get() : nullptr;
    if (DBMyFighter::isInteam(copy, fightType)) {
        DBMyFighter::removeFighterFromTeam(copy, fightType);
        const int slot = getSlotIndex(index);
        // A team member may have no slot here, since loading skips orders beyond the team size.
        // Its copy is still taken out of the team.
        if (slot >= 0) removeOwnedFighterInfo(slot);
    } else if (Objects::getProductLevel(row) < 4) {
        const std::string name = static_cast<size_t>(index) < productCopies.size()
                                     ? productCopies[static_cast<size_t>(index)]->name
                                     : "";
        if (AlertView* alert = AlertView::create("Can't Add in team???",
                                                 "Update " + name + " to level 4 to add in team.", this)) {
            alert->addButtonWithTitle("OK");
            alert->alertTag = 2;
            alert->show();
        }
    } else {
        const int slot = getEmptySlotIndex();
        if (slot >= 0) {
            // Both steps are needed: the copy's state decides what the next tap does, while the
            // slot decides which order is saved.
            DBMyFighter::addFighterInTeam(copy, fightType);
            addOwnedFighterInfo(slot, index);
        }
    }
    setSelectedFighterImage(index);
}

// Tapping a filled slot takes its fighter out; a tap on a free slot is ignored.
void ChooseTeamMember_Auto::removeFighterCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int slot = node ? node->getTag() : -1;
    if (slot < 0 || slot >= teamSlots() || slotFighters[slot] < 0) return;
    // Kept before the slot is cleared, because removeOwnedFighterInfo sets it to -1 and the
    // table's mark still has to be refreshed for this fighter.
    const int index = slotFighters[slot];
    DBMyFighter::removeFighterFromTeam(fighterCopies[static_cast<size_t>(index)].get(), fightType);
    removeOwnedFighterInfo(slot);
    setSelectedFighterImage(index);
}

void ChooseTeamMember_Auto::loadOkButton() {
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* button = createButton(image("btn-choose-team-fight.png"));
    button->setScale(s());
    button->setName("btnConfirm");
    button->setCallback([this](engine::Ref* sender) { finishCallBack(sender); });
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(engine::Vec2(win.width / 2, win.height / 2 - 160 * s()));
    addChild(menu, 16);
}

// Refuses an empty team and leaves the chooser open. Otherwise it saves, updates the application's
// rows, calls the owner and closes, in that order, so the scene is called only after the new
// orders are in those rows.
void ChooseTeamMember_Auto::finishCallBack(engine::Ref*) {
    if (getOwedFighterCount() == 0) {
        if (AlertView* alert = AlertView::create("Can't Battle???", "You need one fighter.", this)) {
            alert->addButtonWithTitle("OK");
            alert->alertTag = 1;
            alert->show();
        }
        return;
    }
    // One team is one change: every copy's slot is written, or none.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (size_t j = 0; j < fighterCopies.size(); ++j) {
            // The order comes from the slot, not from the sequence of taps, and gaps are kept:
            // fighters in slots 0 and 2 get orders 1 and 3. Each fighter outside the slots gets 0,
            // which also clears those just removed.
            const int slot = getSlotIndex(static_cast<int>(j));
            DBMyFighter::setFighterOrder(fighterCopies[j].get(), fightType, slot >= 0 ? slot + 1 : 0);
            fighterCopies[j]->updateDatabase();
        }
    });
    if (GameApplication* app = GameApplication::sharedApplication()) {
        // Rows are paired by position, as they were copied in init, so this relies on the
        // application's list keeping its order while the chooser is open.
        for (size_t k = 0; k < app->dragonFighters.size() && k < fighterCopies.size(); ++k) {
            // The saved values go into the rows the list holds, so whoever points at them stays valid.
            if (app->dragonFighters[k])
                *app->dragonFighters[k] = *fighterCopies[k];
            else
                app->dragonFighters[k] = std::make_shared<DBMyFighter>(*fighterCopies[k]);
        }
    }
    // The owner is an untyped pointer, so ownerKind alone selects the cast and must match the
    // scene's real class: 2 for FightDragon_Auto, 1 for FightDragon. With other fight types the
    // team is only saved and the chooser closes.
    if ((fightType == 1 || fightType == 1001) && ownerKind == 2 && owner) {
        auto* scene = static_cast<FightDragon_Auto*>(owner);
        scene->changeOwnedFighters();
        scene->startFightCallBack();
    } else if ((fightType == 1 || fightType == 1001) && ownerKind == 1 && owner) {
        auto* scene = static_cast<FightDragon*>(owner);
        scene->changeOwnedFighters();
        scene->startFightCallBack();
    }
    // Stays last, since leaving the parent may release this object and no member may be used
    // afterwards.
    removeFromParentAndCleanup(true);
}

// Counts filled slots rather than copies marked as team members, so a member without a slot
// doesn't satisfy the one-fighter rule.
int ChooseTeamMember_Auto::getOwedFighterCount() const {
    int count = 0;
    for (int i = 0; i < teamSlots(); ++i)
        if (slotFighters[i] >= 0) ++count;
    return count;
}

// Finds the position of the copy with the same fighter id, or -1 for a null fighter or an unknown
// id.
int ChooseTeamMember_Auto::getObjectAtIndex(const DBMyFighter* fighter) const {
    if (!fighter) return -1;
    for (size_t i = 0; i < fighterCopies.size(); ++i)
        if (fighterCopies[i]->my_fighterid == fighter->my_fighterid) return static_cast<int>(i);
    return -1;
}

// Returns the slot holding this fighter, or -1. Pass only real fighter indexes: -1 would match the
// first free slot.
int ChooseTeamMember_Auto::getSlotIndex(int index) const {
    for (int i = 0; i < teamSlots(); ++i)
        if (slotFighters[i] == index) return i;
    return -1;
}

// The lowest free slot wins, so a gap left by a removed fighter is filled before later slots. -1
// means the team is full.
int ChooseTeamMember_Auto::getEmptySlotIndex() const {
    for (int i = 0; i < teamSlots(); ++i)
        if (slotFighters[i] < 0) return i;
    return -1;
}

// Takes a fighter out by index, whether or not it has a slot; an index out of range is ignored.
void ChooseTeamMember_Auto::removeFighter(int index) {
    if (index < 0 || static_cast<size_t>(index) >= fighterCopies.size()) return;
    DBMyFighter::removeFighterFromTeam(fighterCopies[static_cast<size_t>(index)].get(), fightType);
    const int slot = getSlotIndex(index);
    if (slot >= 0) removeOwnedFighterInfo(slot);
}
