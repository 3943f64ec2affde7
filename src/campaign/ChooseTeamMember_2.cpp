/*
 * Lets the player fill a team's slots from a scrolling list of fighters and saves the choice on
 * OK. init copies the application's four parallel lists, then builds the slots, the table and the
 * button from those copies. A tap in the table changes the fighter's team membership and the slot
 * display; slotFighter links the two by holding, for each slot, an index into fighters or -1. OK
 * writes the slot order to the database, hands the copied fighters back to the application, tells
 * a fight scene that opened the panel, and closes it.
 */
#include "campaign/ChooseTeamMember_2.h"

#include "campaign/CampaignPanels.h"

#include "battle/FightDragon.h"
#include "battle/FighterCalAttributes.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/Objects.h"
#include "panels/StandInsBattle.h"
#include "ui/PanelHooks.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

// Handed to PanelHooks::openPanel when the panel closes for an owner of the battle list kind.
constexpr int kBattleListPanel = 116;
// The lowest product level allowed in a team. The notice in buttonClicked spells out "level 4"
// itself, so the two have to change together.
constexpr int kTeamLevel = 4;
const engine::Color4B kBrown(93, 47, 23, 255);

std::string teamImage(const std::string& file) {
    return GlobalConstants::FightChooseTeamMemberPath + file;
}

// Makes new rows instead of sharing the old ones, so changes to the copies leave the application's
// rows alone until OK. A null row becomes a default row: positions stay aligned across the four
// lists, and fighters can be dereferenced without a null test.
template <class Row>
std::vector<std::shared_ptr<Row>> copies(const std::vector<std::shared_ptr<Row>>& rows) {
    std::vector<std::shared_ptr<Row>> out;
    out.reserve(rows.size());
    for (const auto& row : rows)
        out.push_back(row ? std::make_shared<Row>(*row) : std::make_shared<Row>());
    return out;
}

engine::Label* brownLabel(const std::string& text, float size, bool bold, float width, float height) {
    engine::Label* label = bold ? StorePanel::createBattleLabel(text, size)
                                : StorePanel::createBattleLabelWithoutBold(text, size);
    label->setDimensions(width, height);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(kBrown);
    return label;
}

}  // namespace

// "3" gives 3; an empty text, "0", "6" or "12" gives 0, which callers take as no star class.
int ChooseTeamMember_2::starClass(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '5') return 0;
    return text[0] - '0';
}

// A panel that fails init is deleted at once and null is returned; a good one is autoreleased, so
// it has to be added to a parent to stay alive.
ChooseTeamMember_2* ChooseTeamMember_2::create(engine::Node* owner, int teamId, int ownerKind) {
    auto* panel = new ChooseTeamMember_2();
    if (panel->init(owner, teamId, ownerKind)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool ChooseTeamMember_2::init(engine::Node* ownerNode, int team, int kind) {
    if (!StorePanel::init()) return false;
    setName("ChooseTeamMember_2");
    owner = ownerNode;
    teamId = team;
    ownerKind = kind;
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(50, 49, 47));
        colorBackground->setOpacity(255);
    }
    loadBackButton();
    backButton->setName("btnBack");
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("ChooseTeamMember_2::Open", "0", "0", 1);
    // The copies come before the three load calls, because the slots and the table read them.
    // Without an application the lists stay empty and the table has no cells. One index means the
    // same fighter in all four lists.
    if (application) {
        fighters = copies(application->dragonFighters);
        products = copies(application->dragonProducts);
        productInfos = copies(application->dragonProductInfos);
        attributes = copies(application->dragonFighterAttributes);
    }
    loadOwnedNode();
    loadAllFighter();
    loadOkButton();
    return true;
}

// Slots count from 0 and captions from 1, so slot 0 reads "Select Dragon 1" when the theme word is
// "Dragon".
std::string ChooseTeamMember_2::slotCaption(int slot) const {
    const std::string word = application ? application->themeWord : "Dragon";
    return "Select " + word + " " + std::to_string(slot + 1);
}

void ChooseTeamMember_2::loadOwnedNode() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    ownedNode = engine::Node::create();
    ownedNode->setName("nodeOwned");
    addChild(ownedNode, 15);
    auto* back = engine::Sprite::create(teamImage("bg-choose-team-owned.png"));
    back->setName("imgOwnedBack");
    back->setScale(s);
    back->setPosition(win.width / 2, win.height / 2 + 80 * s);
    ownedNode->addChild(back);

    const int size = application ? application->teamSize : 3;
    slotNodes.clear();
    // -1 marks an empty slot. The maximum keeps a negative team size from turning into a huge
    // unsigned count; the loop below then makes no slots either.
    slotFighter.assign(static_cast<size_t>(std::max(size, 0)), -1);
    for (int i = 0; i < size; ++i) {
        auto* slot = engine::Node::create();
        slot->setName("nodeSlot");
        auto* slotBack = engine::Sprite::create(teamImage("bg-dragon-info-2.png"));
        slotBack->setName("imgSlotBack");
        slotBack->setScale(s);
        slot->addChild(slotBack);
        const float w = slotBack->getContentSize().width * s;
        const float h = slotBack->getContentSize().height * s;
        engine::Label* caption = brownLabel(slotCaption(i), 20 * s, false, w, h);
        caption->setName("lblSelectMonster");
        slot->addChild(caption, 1);
        // Slots are placed relative to slot 1, which stands at the centre: with a team of three
        // they sit at -1, 0 and +1 steps of one slot width plus 20 scaled points.
        slot->setPosition(win.width / 2 + static_cast<float>(i - 1) * (w + 20 * s), win.height / 2 + 70 * s);
        ownedNode->addChild(slot, 1);
        slotNodes.push_back(slot);
    }

    // The saved members come back in their stored order and fill the slots from the left.
    auto members = DBMyFighter::teamMemberOwned(teamId);
    DBMyFighter::setOrderFighterList(members, teamId);
    for (size_t k = 0; k < members.size() && k < slotNodes.size(); ++k) {
        const int index = getObjectAtIndex(members[k].get());
        // A saved member who is not in the copied list leaves slot k empty instead of moving the
        // later ones up.
        if (index >= 0) addOwnedFighterInfo(static_cast<int>(k), index);
    }
}

// Puts a fighter on show in a slot and records its list index there. Team membership is not
// touched; buttonClicked has set it already, or it was loaded from the database.
void ChooseTeamMember_2::addOwnedFighterInfo(int slot, int listIndex) {
    if (slot < 0 || static_cast<size_t>(slot) >= slotNodes.size()) return;
    engine::Node* slotNode = slotNodes[static_cast<size_t>(slot)];
    if (!slotNode->getParent()) return;
    slotFighter[static_cast<size_t>(slot)] = listIndex;
    if (listIndex < 0 || static_cast<size_t>(listIndex) >= fighters.size()) return;
    const float s = UiMetrics::scale();
    auto* caption = dynamic_cast<engine::Label*>(slotNode->getChildByName("lblSelectMonster"));
    // The caption is emptied and kept in place, so removeOwnedFighterInfo can write it again.
    if (caption) caption->setString("");
    auto* slotBack = slotNode->getChildByName("imgSlotBack");
    const float w = slotBack ? slotBack->getContentSize().width * s : 0;
    const float h = slotBack ? slotBack->getContentSize().height * s : 0;
    const size_t i = static_cast<size_t>(listIndex);
    const DBMyFighter* fighter = fighters[i].get();
    const DBProduct* product = i < productInfos.size() ? productInfos[i].get() : nullptr;

    // Everything drawn for the fighter hangs under this one named node, so clearing the slot takes
    // a single removal.
    auto* info = engine::Node::create();
    info->setName("nodeFigterInfo");
    slotNode->addChild(info, 2);
    if (product) {
        SpineObject* dragon = SpineObject::create(product);
        dragon->setName("spineFighter");
        info->addChild(dragon, 1000);
        dragon->startAnimation(1);
    }
    engine::Label* level =
        brownLabel("Level " + std::to_string(fighter->fighter_level), 20 * s, false, w, 100 * s);
    level->setName("lblFighterLevel");
    level->setPosition(0, -25 * s);
    info->addChild(level, 1);

    // Health and attack are worked out for the player's own fighter by its id, not read from the
    // copied attributes list.
    auto values = FighterCalAttributes::create(fighter->my_fighterid);
    auto addValue = [&](const std::string& icon, int value, float y, const std::string& name) {
        auto* sprite = engine::Sprite::create(teamImage(icon));
        sprite->setScale(s);
        sprite->setPosition(-70 * s, y);
        info->addChild(sprite, 1);
        engine::Label* text = brownLabel(std::to_string(value), 20 * s, true, 100 * s, 30 * s);
        text->setName(name);
        // The number's position starts from the icon's centre and moves right by the icon's scaled
        // width plus 10 scaled points, so it follows icons of different widths.
        text->setPosition(-70 * s + sprite->getContentSize().width * s + 10 * s, y);
        info->addChild(text, 1);
    };
    addValue("choose-team-health.png", values->hp, -75 * s, "lblFighterHp");
    addValue("choose-team-atttack.png", values->attack, -75 * s - 37 * s, "lblFighterAttack");

    if (product) {
        if (engine::Node* flags = loadOnlyHabitatFlagWithScale(product, 30 * s)) {
            flags->setPosition(-w / 2 + 20 * s, h / 2 - 35 * s);
            info->addChild(flags, 1);
        }
        // The star class column holds other data for some dragons (the merge game's price); only a
        // class of 1 to 5 has a flag.
        if (const int star = starClass(product->text26); star > 0) {
            auto* flag = engine::Sprite::create(GlobalConstants::FightPath + "StarFlag/star-flag-" +
                                                std::to_string(star) + ".png");
            flag->setName("imgStarFlag");
            const engine::Size starSize = flag->getContentSize();
            // Width and height are scaled separately to make the flag 24 by 24 scaled points: a 48
            // by 32 image gets factors 0.5 and 0.75 times the UI scale. The test avoids a division
            // by zero for an image without a size.
            if (starSize.width > 0 && starSize.height > 0)
                flag->setScale(24 * s / starSize.width, 24 * s / starSize.height);
            flag->setPosition(w / 2 - 40 * s, h / 2 - 30 * s);
            info->addChild(flag, 1);
        }
    }
}

// Empties one slot without moving the others. With slots {4, 7, 2}, clearing slot 1 leaves {4, -1,
// 2}, and the next fighter chosen goes into that gap.
void ChooseTeamMember_2::removeOwnedFighterInfo(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= slotNodes.size()) return;
    slotFighter[static_cast<size_t>(slot)] = -1;
    engine::Node* slotNode = slotNodes[static_cast<size_t>(slot)];
    if (engine::Node* info = slotNode->getChildByName("nodeFigterInfo"))
        info->removeFromParentAndCleanup(true);
    if (auto* caption = dynamic_cast<engine::Label*>(slotNode->getChildByName("lblSelectMonster")))
        caption->setString(slotCaption(slot));
}

// Only the backdrop hangs under allFighterNode; the table is a child of the panel, so hiding or
// moving this node does not take the table along.
void ChooseTeamMember_2::loadAllFighter() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    allFighterNode = engine::Node::create();
    allFighterNode->setName("nodeAllFighter");
    addChild(allFighterNode, 15);
    auto* back = engine::Sprite::create(teamImage("bg-choose-team-all.png"));
    back->setName("imgAllBack");
    back->setScale(s);
    back->setPosition(win.width / 2, win.height / 2 - 230 * s);
    allFighterNode->addChild(back);
    loadTableView();
}

void ChooseTeamMember_2::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    teamTable = engine::TableView::create(this, engine::Size(win.width - 80 * s, 150 * s));
    teamTable->setName("teamTable");
    teamTable->setDirection(engine::ScrollView::Direction::Horizontal);
    teamTable->setDelegate(this);
    teamTable->setPosition(win.width / 2 - 530 * s, win.height / 2 - 287.5f * s);
    addChild(teamTable, 15);
    // Loading asks this panel for the cell count, sizes and cells, so the fighters list has to be
    // filled by now.
    teamTable->reloadData();
}

void ChooseTeamMember_2::loadOkButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    auto* ok = createButton(teamImage("btn-ok.png"));
    ok->setName("btnOk");
    ok->setScale(s);
    ok->setTag(0);
    ok->setCallback([this](engine::Ref* sender) { okCallBack(sender); });
    auto* menu = engine::Menu::create(ok);
    menu->setName("menuOk");
    menu->setPosition(win.width / 2, win.height / 2 - 116 * s);
    addChild(menu, 20);
}

engine::Size ChooseTeamMember_2::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

// One size for every index. tableCellAtIndex centres its button on the same height of 115 scaled
// points, so a change here needs one there.
engine::Size ChooseTeamMember_2::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(120 * s, 115 * s);
}

ssize_t ChooseTeamMember_2::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(fighters.size());
}

engine::TableViewCell* ChooseTeamMember_2::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still carries the button, icon and marker of the fighter it showed before.
    cell->removeAllChildrenWithCleanup(true);
    // An index outside the list gives an empty cell, never null.
    if (idx < 0 || static_cast<size_t>(idx) >= fighters.size()) return cell;
    const size_t i = static_cast<size_t>(idx);
    const float s = UiMetrics::scale();
    ScrollableButton* button = createScrollableButton(teamImage("bg-choose-team-cell.png"));
    if (!button) return cell;
    button->setName("btnTeamCell");
    // The tag carries the list index to buttonClicked, which has no other way to know the fighter.
    button->setTag(static_cast<int>(idx));
    button->setCallback([this](engine::Ref* sender) { buttonClicked(sender); });
    // The drag-tolerant button comes at the UI scale already.
    const engine::Size shown = button->getContentSize();
    button->setPosition(shown.width / 2, 115 * s / 2);
    cell->addChild(button);

    const DBProduct* product = i < productInfos.size() ? productInfos[i].get() : nullptr;
    const DBMyProduct* owned = i < products.size() ? products[i].get() : nullptr;
    if (product) {
        auto* icon = engine::Sprite::create(Objects::getIconName(product, owned));
        icon->setName("imgProductIcon");
        const float iconW = icon->getContentSize().width;
        // Fits the icon to a width of 64 scaled points, keeping its proportions: one 128 wide gets
        // half the UI scale.
        if (iconW > 0) icon->setScale(64 * s / iconW);
        const float sw = icon->getContentSize().width * icon->getScaleX();
        const float sh = icon->getContentSize().height * icon->getScaleY();
        // The scaled size is used here, so the icon ends 5 scaled points inside the right and
        // bottom edges, whatever its image size.
        icon->setPosition(shown.width - sw / 2 - 5 * s, sh / 2 + 5 * s);
        cell->addChild(icon, 1);
    }
    auto* selected = engine::Sprite::create(teamImage("bg-choose-team-selected.png"));
    selected->setName("imgProductSelected");
    selected->setScale(s);
    selected->setPosition(button->getPosition());
    // The marker is set from the fighter's membership each time a cell is built, so it is right
    // again after the cell has scrolled away and back.
    selected->setVisible(DBMyFighter::isInteam(fighters[i].get(), teamId));
    cell->addChild(selected, 2);
    return cell;
}

// A tap works as a switch: a member leaves the team, anyone else joins if the level and the free
// slots allow it.
void ChooseTeamMember_2::buttonClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int index = node->getTag();
    if (index < 0 || static_cast<size_t>(index) >= fighters.size()) return;
    DBMyFighter* fighter = fighters[static_cast<size_t>(index)].get();
    engine::Node* marker = nullptr;
    if (teamTable)
        if (engine::TableViewCell* cell = teamTable->cellAtIndex(index))
            marker = cell->getChildByName("imgProductSelected");

    // Tested before the level, so a member below level 4 can still be taken out.
    if (DBMyFighter::isInteam(fighter, teamId)) {
        removeFighter(index);
        if (marker) marker->setVisible(false);
        return;
    }
    const DBMyProduct* owned =
        static_cast<size_t>(index) < products.size() ? products[static_cast<size_t>(index)].get() : nullptr;
    if (Objects::getProductLevel(owned) < kTeamLevel) {
        const DBProduct* product = static_cast<size_t>(index) < productInfos.size()
                                       ? productInfos[static_cast<size_t>(index)].get()
                                       : nullptr;
        CampaignPanels::showNotice(
            "Can't Add in team???",
            "Update " + (product ? product->name : std::string()) + " to level 4 to add in team.", 2, this);
        return;
    }
    // The slot is looked for before the team is changed: with a full team the tap does nothing,
    // and no fighter becomes a member without a slot.
    const int slot = getEmptySlotIndex();
    if (slot < 0) return;
    DBMyFighter::addFighterInTeam(fighter, teamId);
    addOwnedFighterInfo(slot, index);
    if (marker) marker->setVisible(true);
}

void ChooseTeamMember_2::removeFighter(int listIndex) {
    if (listIndex < 0 || static_cast<size_t>(listIndex) >= fighters.size()) return;
    DBMyFighter::removeFighterFromTeam(fighters[static_cast<size_t>(listIndex)].get(), teamId);
    // A member may have no slot, for instance when the team holds more than there are slots;
    // membership then ends without a change on show.
    const int slot = getSlotIndex(listIndex);
    if (slot >= 0) removeOwnedFighterInfo(slot);
}

void ChooseTeamMember_2::okCallBack(engine::Ref*) {
    // An empty team is refused with a notice and the panel stays open, with nothing written.
    if (getOwedFighterCount() == 0) {
        CampaignPanels::showNotice("Can't Battle???", "You need one fighter.", 1, this);
        return;
    }
    // All rows are written in one transaction, so a team order is not stored half old and half
    // new.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (size_t i = 0; i < fighters.size(); ++i) {
            const int slot = getSlotIndex(static_cast<int>(i));
            // Orders start at 1 and 0 means no slot. With slots {5, -1, 2}, fighter 5 gets order
            // 1, fighter 2 gets order 3 and the rest get 0; the gap is kept in the numbers.
            DBMyFighter::setFighterOrder(fighters[i].get(), teamId, slot >= 0 ? slot + 1 : 0);
            fighters[i]->updateDatabase();
        }
    });
    if (application) {
        // Whoever still holds a replaced row keeps it alive until it lets go.
        for (size_t i = 0; i < fighters.size() && i < application->dragonFighters.size(); ++i)
            application->dragonFighters[i] = fighters[i];
    }
    // A fight scene is told only for these team ids, and after the rows are written and swapped
    // in. The cast gives null for an owner of another type, and then nobody is told.
    if (teamId == 1 || teamId == 1001 || teamId == 1002 || teamId == 1201) {
        if (ownerKind == kOwnerFightDragonAuto) {
            if (auto* scene = dynamic_cast<FightDragon_Auto*>(owner)) scene->changeOwnedFighters();
        } else if (ownerKind == kOwnerFightDragon) {
            if (auto* scene = dynamic_cast<FightDragon*>(owner)) scene->changeOwnedFighters();
        }
    }
    removeFromParentAndCleanup(true);
}

// Reopens the battle list however the panel is closed, by OK or by another route that ends here.
void ChooseTeamMember_2::removeFromParentAndCleanup(bool cleanup) {
    // Removal may drop the last reference, yet ownerKind is read afterwards; the panel holds
    // itself until the end.
    retain();
    // Worked out before the base call, which detaches the panel. Together with removed_ it keeps a
    // second removal from opening the battle list twice.
    const bool first = !removed_ && getParent() != nullptr;
    removed_ = true;
    StorePanel::removeFromParentAndCleanup(cleanup);
    if (first && ownerKind == kOwnerBattleList) PanelHooks::openPanel(kBattleListPanel);
    release();
}

// Gives the lowest empty slot, so gaps fill from the left; -1 means the team is full.
int ChooseTeamMember_2::getEmptySlotIndex() const {
    for (size_t k = 0; k < slotFighter.size(); ++k)
        if (slotFighter[k] == -1) return static_cast<int>(k);
    return -1;
}

// Expects a real list index: -1 would match the first empty slot. A fighter without a slot gives
// -1.
int ChooseTeamMember_2::getSlotIndex(int listIndex) const {
    for (size_t k = 0; k < slotFighter.size(); ++k)
        if (slotFighter[k] == listIndex) return static_cast<int>(k);
    return -1;
}

// Counts the slots in use, not the fighters marked as members, so OK depends on what the player
// sees.
int ChooseTeamMember_2::getOwedFighterCount() const {
    int count = 0;
    for (int index : slotFighter)
        if (index != -1) ++count;
    return count;
}

// Compares ids, because the rows read for the team are other objects than the copies in fighters.
// A null or unknown fighter gives -1, which loadOwnedNode skips.
int ChooseTeamMember_2::getObjectAtIndex(const DBMyFighter* fighter) const {
    if (!fighter) return -1;
    for (size_t i = 0; i < fighters.size(); ++i)
        if (fighters[i]->my_fighterid == fighter->my_fighterid) return static_cast<int>(i);
    return -1;
}
