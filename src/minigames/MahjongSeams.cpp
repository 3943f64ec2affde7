/*
 * Keeps the replaceable source of rewarded videos and passes requests on to it. A request holds
 * its owner alive until the video reports back, and rewards it if it still has a parent.
 */
#include "minigames/MahjongSeams.h"

#include <utility>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/registry.h"

namespace MahjongSeams {
namespace {

struct Sources {
    VideoSource video;
    bool registered = false;
};

Sources& sources() {
    static Sources s;
    if (!s.registered) {
        s.registered = true;
        // The reset also clears the registered flag, so the next use registers it again.
        engine::Registry::add("MahjongSeams", [] { sources() = Sources(); });
    }
    return s;
}

}  // namespace

void setVideoSource(VideoSource source) {
    sources().video = std::move(source);
}

bool isVideoAdsAvailable() {
    const auto& video = sources().video;
    return video.available && video.show && video.available();
}

void showVideoAds(const std::string& placement, engine::Node* owner, std::function<void()> watched) {
    const auto& video = sources().video;
    if (!video.show || !owner) {
        engine::log("Mahjong: no video to show for %s", placement.c_str());
        return;
    }
    // Paired with the release in the callback, which is why the source must call back exactly
    // once.
    owner->retain();
    video.show(placement, [owner, watched = std::move(watched)] {
        if (owner->getParent())
            watched();
        else
            engine::log("Mahjong: the video ended after its screen closed, no reward");
        owner->release();
    });
}

}  // namespace MahjongSeams
