// The portal (HUD panel 302): four region slots in two rows. A free slot opens the orb panel of
// its region; a slot whose region has a gathering running counts it down and offers to finish it
// at once for gems; a slot above the player's level is covered with "Unlock At Level N".
//
// Rules it keeps:
// - The portal is the only place a gathering is completed: its one-second tick completes one
//   whose time has run out (so one that ran out while the portal was closed completes one second
//   after it opens), and the instant finish completes one at once. Completing shows the dragon
//   again and counts the orbs in the same write that clears the gathering.
// - A slot shows the gathering of its region with the lowest orb index; when it completes the
//   slot at once shows the next one of that region, if any.
// - A gathering in a slot that is still locked (the ship can send dragons to any region) counts
//   down from its stored start all the same and completes at its end; it shows no time and
//   offers no instant finish while the slot is locked.
// - The instant finish is priced again when the player says "YES", from the seconds left then,
//   and only for the gathering the question was about; without the gems nothing happens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}

class PortalSlotInfo {
  public:
    virtual ~PortalSlotInfo() = default;
    // Null when it cannot be made.
    static std::unique_ptr<PortalSlotInfo> create();
    virtual bool init() { return true; }

    int slot = 0;
    // The orb whose gathering the slot shows (orb index); -1 when its region has none.
    int gatheringOrbIndex = 0;
    int unlockLevel = 0;
    bool unlocked = false;
    int secondsLeft = 0;
    // Not owned: a child of the slot's node, present only for an unlocked slot with a gathering.
    engine::Label* timeLabel = nullptr;
};

class PortalPanel : public StorePanel, public AlertViewDelegate {
  public:
    static constexpr int kPanelId = 302;
    static constexpr int kSlots = 4;
    static constexpr int kInstantFinishTag = 1;

    ~PortalPanel() override;
    static PortalPanel* create();
    bool init() override;
    // Stops the tick, then removes the panel.
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    // Slot i is region i + 1. Outside 0 to 3: "" and 0.
    static std::string getSlotName(int slot);
    static int getUnlockLevel(int slot);
    // The first orb (lowest orb index) of the slot's region with a gathering running; -1 when none.
    static int getOrbsIndexForSlot(int slot);

    // Draws every slot again and schedules the tick again.
    void loadSlots();
    void loadSlotInfo();
    void loadSingleSlot(int slot);
    void buttonClicked(engine::Ref* sender);
    void updateSlotTime();
    void finishOrbBuyForSlot(int slot);

    std::string getTypeName() const override { return "PortalPanel"; }

    std::vector<std::unique_ptr<PortalSlotInfo>> slots;
    // The slot whose instant finish is asked, and the orb the question was about.
    int askedSlot = -1;
    int askedOrbIndex = -1;

  private:
    // Seconds left of the slot's gathering from its stored start, now.
    int secondsLeftOf(int orbIndex) const;
};
