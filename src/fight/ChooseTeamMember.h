// The first team chooser, made for the older manual fight: every fighting dragon as a button, four
// to a row, beside a column of team slots. A tap puts a dragon into the first free slot or takes
// it out again; the OK button saves the team and hands it to the scene that opened the chooser.
//
// Rules it keeps:
// - It edits copies of the player's fighter rows; nothing is written before OK, and the back
//   button throws every change away.
// - Only dragons of level 4 and more may join; a team needs one fighter.
// - OK writes every copy's slot number (its slot + 1, or 0) in one transaction, one UPDATE a
//   fighter, then puts the saved values into the application root's rows (so whoever holds them
//   stays valid). Teams 1 and 1001 then rebuild the owner's side.
// - Buttons exist for the first 500 fighters and slots for at most 10; the rest is left out.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class ScrollableButton;

class ChooseTeamMember : public StorePanel,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate,
                         public AlertViewDelegate {
  public:
    static constexpr int kMaxButtons = 500;
    static constexpr int kMaxSlots = 10;
    static constexpr int kOwnerFightDragon = 1;
    static constexpr int kOwnerFightDragonAuto = 2;

    static ChooseTeamMember* create(void* owner, int teamId, int ownerKind);
    using StorePanel::init;
    virtual bool init(void* owner, int teamId, int ownerKind);
    void removeFromParentAndCleanup(bool cleanup) override;
    std::string getTypeName() const override { return "ChooseTeamMember"; }

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void alertViewCallBack(int, int) override {}

    void loadTableView();
    void loadOwnedNode();
    void loadOkButton();
    void addOwnedFighterInfo(int slot, int fighterIndex);
    void removeOwnedFighterInfo(int slot);
    void removeFighter(int fighterIndex);
    void buttonClicked(engine::Ref* sender);
    void removeFighterCallBack(engine::Ref* sender);
    void finishCallBack(engine::Ref* sender);
    int getEmptySlotIndex() const;
    int getSlotIndex(int fighterIndex) const;
    int getObjectAtIndex(const DBMyFighter* fighter) const;
    int getOwedFighterCount() const;
    int slotCount() const { return slots; }

    void* ownerScene = nullptr;
    int teamId = 1;
    int ownerKind = 0;
    std::vector<std::unique_ptr<DBMyFighter>> fighters;
    std::vector<std::unique_ptr<DBMyProduct>> fighterProducts;
    std::vector<std::unique_ptr<DBProduct>> fighterCatalogue;
    std::vector<std::unique_ptr<DBFighterAttributes>> fighterAttributes;
    engine::TableView* fighterTable = nullptr;
    std::array<ScrollableButton*, kMaxButtons> fighterButtons{};
    engine::Node* slotContainer = nullptr;
    std::array<engine::Node*, kMaxSlots> slotNodes{};
    std::array<int, 12> slotFighterIndex{};

  private:
    void setButtonLook(int fighterIndex);
    int slots = 0;
};
