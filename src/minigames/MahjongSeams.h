// The rewarded videos mahjong offers (one more hint, doubled gems), as a source that the owner of
// the videos sets; without one no video is ever available. Dropped at a restart.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace MahjongSeams {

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
