// Team selection: the slots of one fighting team at the top, every owned dragon in a strip at the
// bottom. A tap on a dragon takes it out of the team or puts it in the first empty slot; OK saves
// membership and slot order to my_fighter and hands the new team to the scene that asked.
//
// Rules it keeps:
// - The panel edits copies of the application's four dragon lists; only OK writes them (every
//   owned dragon's row, in one transaction) and hands the edited fighter rows to the application.
//   The rows it replaces stay alive for whoever still holds them.
// - The k-th member by slot order opens in slot k; saved slot numbers follow the slots (slot k is
//   number k + 1, a dragon in no slot 0), not the order of the taps.
// - Only dragons of level 4 and more join a team; a full team ignores further taps; an empty team
//   is not saved.
// - Opened from the battle list (owner kind 3), closing by OK or back opens the battle list again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class ChooseTeamMember_2 : public StorePanel,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate,
                           public AlertViewDelegate {
  public:
    // ChooseTeamOwnerKind
    static constexpr int kOwnerFightDragon = 1;
    static constexpr int kOwnerFightDragonAuto = 2;
    static constexpr int kOwnerBattleList = 3;

    static ChooseTeamMember_2* create(engine::Node* owner, int teamId, int ownerKind);
    using StorePanel::init;
    bool init(engine::Node* owner, int teamId, int ownerKind);
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadOwnedNode();
    void loadAllFighter();
    void loadOkButton();
    void loadTableView();
    void addOwnedFighterInfo(int slot, int listIndex);
    void removeOwnedFighterInfo(int slot);
    void buttonClicked(engine::Ref* sender);
    void okCallBack(engine::Ref* sender);
    void alertViewCallBack(int, int) override {}

    int getEmptySlotIndex() const;
    int getSlotIndex(int listIndex) const;
    int getOwedFighterCount() const;
    int getObjectAtIndex(const DBMyFighter* fighter) const;
    void removeFighter(int listIndex);
    // The star class of a catalogue text: 1 to 5, else 0 (no flag).
    static int starClass(const std::string& text);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "ChooseTeamMember_2"; }

    engine::Node* owner = nullptr;
    int teamId = 1;
    int ownerKind = kOwnerBattleList;
    std::vector<std::shared_ptr<DBMyFighter>> fighters;
    std::vector<std::shared_ptr<DBMyProduct>> products;
    std::vector<std::shared_ptr<DBProduct>> productInfos;
    std::vector<std::shared_ptr<DBFighterAttributes>> attributes;
    engine::Node* ownedNode = nullptr;
    std::vector<engine::Node*> slotNodes;
    std::vector<int> slotFighter;
    engine::Node* allFighterNode = nullptr;
    engine::TableView* teamTable = nullptr;

  private:
    std::string slotCaption(int slot) const;
    bool removed_ = false;
};
