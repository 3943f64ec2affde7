// What mahjong asks of features that are built beside it: whether the tutorial still has a goal
// pending (the HUD button then does nothing) and the rewarded videos (one more hint, doubled
// gems). Each is a source the owner of that feature sets; without one there is no pending goal and
// no video is ever available. Both are dropped at a restart.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace MahjongSeams {

using TutorialSource = std::function<bool()>;
void setTutorialSource(TutorialSource source);
bool tutorialGoalPending();

struct VideoSource {
    std::function<bool()> available;
    // Shows the video of a placement and calls `watched` once when it was watched to the end.
    std::function<void(const std::string& placement, std::function<void()> watched)> show;
};
void setVideoSource(VideoSource source);
bool isVideoAdsAvailable();
// The reward reaches `owner` only while it is still on screen when the video ends; the owner is
// kept alive until then.
void showVideoAds(const std::string& placement, engine::Node* owner, std::function<void()> watched);

}  // namespace MahjongSeams
