// The finish-now panel (401): ends the running timer of the selected island object at once, for
// gems or ten minutes at a time for rewarded videos. It serves a farm plot growing a crop, a
// habitat being built or upgraded, an obstacle being removed, a nursery hatching an egg and a
// breeding lab breeding.
//
// Rules it keeps:
// - The target is the two-number selection (type, index), else the first nursery (11, 0). A
//   target outside its list, an egg position outside the nursery's eggs or another kind leaves
//   only the background and the close button.
// - It shows the target's instant slot and reads it again every second: the price follows the
//   time left, and once the timer has ended the panel closes, deselects and centres the camera.
// - A video with 600 s or less left closes the panel before the target takes the reward.
// - Once closed or destroyed it no longer waits for a video; the target keeps its own object
//   alive for the panel until the panel goes.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

class DBMyProduct;
class DBProduct;
class Objects;

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

class InstantPanel : public StorePanel, public VideoAdsDelegate {
  public:
    static InstantPanel* create();
    ~InstantPanel() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    int getTimeLeftValue() const;
    int getTotalTime() const;
    float getProgressBarScaleFactor() const;

    void instantCallBack(engine::Ref* sender);
    void instantPlayVideo(engine::Ref* sender);
    void provideContentForViewAdd(std::string placement) override;
    void updateInstantTime(float dt);
    void updateInstantTimeLeft();
    // The timer ended: the panel closes, the score bar refreshes and the camera centres on the
    // deselected target.
    void closeEnded();

    // The title: made once, later only its text changes.
    void loadTitle(const std::string& text);
    void loadInstantInfo();
    void loadFarmEarningInfo();
    void loadNurseryEarningInfo();
    void loadBreedlabEarningInfo();
    void loadHabitatEarningInfo() { loadExperience(engine::Vec2(0, 0)); }
    void loadOuterDecorEarningInfo() { loadExperience(engine::Vec2(0, 0)); }
    void loadExperience(engine::Vec2 offset);

    std::string getTypeName() const override { return "InstantPanel"; }

    int targetType = 11;
    int targetIndex = 0;
    std::string titleText;
    std::string iconName;
    std::string productName;
    DBMyProduct* activeProduct = nullptr;
    DBProduct* productInfo = nullptr;
    Objects* targetObject = nullptr;
    engine::ProgressTimer* timeProgressBar = nullptr;
    engine::Label* timeLeftLabel = nullptr;
    engine::Label* bucksLabel = nullptr;
    std::string earningIconName;
    std::string earningText;
    std::string earningValueText;
    std::string experienceValueText;

  private:
    // Fills the members for the target's kind; false when there is nothing to show.
    bool loadTarget();
    // One gain row: icon, caption and amount, placed by the block's offset.
    void loadEarningRow(const std::string& icon, const std::string& caption, const std::string& amount,
                        engine::Vec2 offset, const std::string& name);
    int eggPosition_ = -1;
    DBProduct* eggInfo_ = nullptr;
    DBProduct* offspringInfo_ = nullptr;
};
