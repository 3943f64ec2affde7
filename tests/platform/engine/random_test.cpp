// The random sources are the run's: one seed gives one sequence of draws, and a feature's own
// stream neither takes draws from the shared sources nor comes out the same under another seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/random.h"

namespace {

struct Draws {
    std::vector<uint32_t> strong;
    std::vector<int> c;
    std::vector<uint32_t> twister;
    bool operator==(const Draws&) const = default;
};

Draws drawAll() {
    Draws d;
    for (int i = 0; i < 8; ++i) {
        d.strong.push_back(engine::arc4random());
        d.c.push_back(engine::rand());
        d.twister.push_back(static_cast<uint32_t>(engine::randomEngine()()));
    }
    return d;
}

std::vector<uint32_t> streamDraws(uint64_t salt) {
    std::mt19937 stream = engine::randomStream(salt);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(static_cast<uint32_t>(stream()));
    return draws;
}

TEST(Random, OneSeedGivesOneSequenceOfEverySource) {
    engine::seedRandom(7);
    const Draws first = drawAll();
    engine::seedRandom(7);
    EXPECT_EQ(drawAll(), first);
    engine::seedRandom(8);
    EXPECT_NE(drawAll(), first);
}

TEST(Random, AFeaturesOwnStreamFollowsTheSeedAndLeavesTheSharedSourcesAlone) {
    engine::seedRandom(7);
    const std::vector<uint32_t> seven = streamDraws(42);
    const Draws after = drawAll();
    engine::seedRandom(7);
    EXPECT_EQ(streamDraws(42), seven);
    // Drawing the stream took nothing from the shared sources.
    EXPECT_EQ(drawAll(), after);
    EXPECT_NE(streamDraws(43), seven);
    engine::seedRandom(8);
    EXPECT_NE(streamDraws(42), seven);
}

}  // namespace
