// Campaign energy: at most 4 points in the settings store ("energy_amount"), one more every 900 s
// of device-clock time after the reference time ("last_energy_time"), also while the game is
// closed, and one per watched rewarded video.
//
// Rules it keeps:
// - Both keys are settings integers read with default 0, and every write is flushed at once.
//   A reference time of 0 means energy was never set up: the first meter stores 4 and now.
// - A point is due only once more than 900 s have passed (901 s or later), in the catch-up and in
//   the running countdown alike.
// - The catch-up runs each time a meter is built: whole periods are credited and the reference
//   moves on by them; at 4 or more the amount comes back to 4 with the reference now.
// - A point added by the countdown or a video is not capped, restarts the countdown, and the one
//   that fills the meter clears the line and stops the tick.
// - Each campaign panel carries its own meter (the three differ only in what CampaignEnergy::Style
//   says); the fight scenes use the statics on MapList.
#pragma once

#include <cstdint>
#include <string>

#include "bridges/ads/VideoAdsManager.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
}  // namespace engine

class CampaignEnergy : public VideoAdsDelegate {
  public:
    static constexpr int kMaxEnergy = 4;
    static constexpr int kRefillSeconds = 900;

    struct Style {
        // Minutes and seconds (the battle list) or the full clock (the map panels).
        bool minuteClock = false;
        std::string buildPrefix;
        std::string tickPrefix;
        // The battle list offsets by the scaled half width, the map panels by the unscaled one.
        bool scaledHalfWidth = true;
        float offset = 30;
        int zOrder = 100;
        std::string placement;
    };

    explicit CampaignEnergy(Style style) : style_(std::move(style)) {}

    static int getEnergyAmount();
    static void setEnergyAmount(int amount);
    static int64_t getEnergyTime();
    static void setEnergyTime(int64_t time);

    // The catch-up, then the meter and, while refilling, its line and its one-second tick.
    void loadEnergy();
    void updateEnergyTime(float dt);
    void addSingleEnergy();
    void addEnergyCallBack(engine::Ref* sender);
    // The placement tag, then a rewarded video with this meter's panel paid for it; no check.
    void addVideoEnergy();
    // Any watched video adds a point.
    void provideContentForViewAdd(std::string placement) override;
    // "Energy Short???": tag 3 with "NO" and "YES"; the answer comes to the panel's alert delegate.
    static void showEnergyAlert(class AlertViewDelegate* delegate);

    // The clock text of the remaining time.
    std::string clockText(int seconds) const;
    const Style& energyStyle() const { return style_; }

    int energyElapsed = 0;
    engine::Label* refillLabel = nullptr;
    engine::Label* energyLabel = nullptr;
    engine::MenuItemSprite* energyButton = nullptr;

    static constexpr int kEnergyAlertTag = 3;

  protected:
    // The panel the meter stands on.
    virtual engine::Node* energyHost() = 0;

  private:
    Style style_;
};
