// A picture of the loading scene shows its bar filled as far as the bar says.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GameApplication.h"
#include "engine/image.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "testing/harness.h"

namespace {

TEST(IntroSnapshot, TheBarIsFilledAsFarAsItsPercentageAfterOnePointSixSeconds) {
    harness::Harness h({}, [] { return std::make_unique<GameApplication>(); });
    ASSERT_TRUE(h.launch());
    h.advance(1.6);
    auto* bar = dynamic_cast<engine::ProgressTimer*>(h.find("proIntroBar"));
    ASSERT_NE(bar, nullptr);
    const float percentage = bar->getPercentage();
    ASSERT_GT(percentage, 10);
    ASSERT_LT(percentage, 90);

    const std::string path = h.dataDir() + "loading.png";
    ASSERT_TRUE(h.snapshot(path));
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path));
    ASSERT_EQ(shot.getWidth(), 1920);
    ASSERT_EQ(shot.getHeight(), 1080);

    // Along the bar's middle row, its own picture shows from the left end for `percentage` of
    // its length and the frame behind it shows for the rest.
    unsigned char fill[4];
    ASSERT_TRUE(bar->getSprite()->readPixelRGBA(300, 18, fill));
    const engine::Affine toWorld = bar->getNodeToWorldTransform();
    const engine::Rect box = toWorld.applyRect(engine::Rect(engine::Vec2::ZERO, bar->getContentSize()));
    const int row = shot.getHeight() - 1 - static_cast<int>(box.getMidY());
    int filled = 0, firstUnfilled = -1;
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        unsigned char p[4];
        ASSERT_TRUE(shot.getPixel(x, row, p));
        bool same = p[0] == fill[0] && p[1] == fill[1] && p[2] == fill[2];
        if (same && firstUnfilled >= 0) ADD_FAILURE() << "bar colour again at x=" << x << " after a gap";
        if (same) ++filled;
        if (!same && firstUnfilled < 0 && x > box.getMinX() + 2) firstUnfilled = x;
    }
    // The sample picture's one-pixel frame is a darker shade, so both ends may count as unfilled.
    EXPECT_NEAR(filled, box.size.width * percentage / 100, 3) << "percentage " << percentage;
    EXPECT_NEAR(firstUnfilled, box.getMinX() + box.size.width * percentage / 100, 2);
}

}  // namespace
