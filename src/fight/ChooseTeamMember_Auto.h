// The automatic fight's team selection: a strip of team slots over a list of the player's fighting
// dragons. A dragon's cell puts it into the first free slot or takes it out of the team, a filled
// slot takes its dragon out, and the confirm button saves the slots.
//
// Rules it keeps:
// - It works on copies of the player's fighter rows; nothing is written before the confirm, and
//   the back button throws every change away.
// - The confirm writes every copy's slot number (its slot + 1, or 0) in one transaction and puts
//   the copies into the application root's list; campaign and challenge-one fights then rebuild
//   the scene's team and start at once, while the tower's scene keeps the fighters it has.
// - Dragons below level 4 cannot join; an empty team cannot fight.
#pragma once

#include <memory>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class ChooseTeamMember_Auto : public StorePanel,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate,
                              public AlertViewDelegate {
  public:
    static constexpr int kSlots = 6;
    static ChooseTeamMember_Auto* create(void* owner, int fightType, int ownerKind);
    using StorePanel::init;
    virtual bool init(void* owner, int fightType, int ownerKind);
    std::string getTypeName() const override { return "ChooseTeamMember_Auto"; }

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override {}

    void loadOwnedFighterList();
    void loadFighterList();
    void loadOkButton();
    void addOwnedFighterInfo(int slot, int index);
    void removeOwnedFighterInfo(int slot);
    engine::Node* getFighterNode(int index);
    void setSelectedFighterImage(int index);
    void buttonClicked(engine::Ref* sender);
    void removeFighterCallBack(engine::Ref* sender);
    void finishCallBack(engine::Ref* sender);

    int getOwedFighterCount() const;
    int getObjectAtIndex(const DBMyFighter* fighter) const;
    int getSlotIndex(int index) const;
    int getEmptySlotIndex() const;
    void removeFighter(int index);

    void* owner = nullptr;
    int fightType = 1;
    int ownerKind = 2;
    std::vector<std::unique_ptr<DBMyFighter>> fighterCopies;
    std::vector<std::unique_ptr<DBMyProduct>> rowCopies;
    std::vector<std::unique_ptr<DBProduct>> productCopies;
    std::vector<std::unique_ptr<DBFighterAttributes>> attributeCopies;
    engine::Node* slotNodes[kSlots] = {};
    int slotFighters[kSlots] = {-1, -1, -1, -1, -1, -1};
    engine::TableView* fighterTable = nullptr;

  private:
    int teamSlots() const;
};
