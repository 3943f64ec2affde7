/*
 * Hands out pseudo-random numbers from shared generators with fixed starting seeds, so the same
 * calls repeat the same sequence. seedRandom restarts them from one number and records it;
 * randomStream mixes that record with a salt into a separate generator, drawing nothing from the
 * shared ones. One mutex guards the record and the generators behind arc4random and rand.
 */
#include "engine/random.h"

#include <mutex>

namespace engine {
namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::mt19937& strong() {
    static std::mt19937 g(0x5eed1u);
    return g;
}
std::minstd_rand& crand() {
    static std::minstd_rand g(1u);
    return g;
}
uint64_t& lastSeed() {
    static uint64_t seed = 0;
    return seed;
}
}  // namespace

uint32_t arc4random() {
    std::lock_guard<std::mutex> lock(mutex());
    return static_cast<uint32_t>(strong()());
}

uint32_t arc4random_uniform(uint32_t n) {
    if (n == 0) return 0;
    return arc4random() % n;
}

int rand() {
    std::lock_guard<std::mutex> lock(mutex());
    // Unsigned arithmetic, so adding 1 can't overflow even if kRandMax is the largest int.
    return static_cast<int>(crand()() % (static_cast<uint32_t>(kRandMax) + 1u));
}

void srand(unsigned seed) {
    std::lock_guard<std::mutex> lock(mutex());
    crand().seed(seed == 0 ? 1u : seed);
}

std::mt19937& randomEngine() {
    static std::mt19937 g(0x5eed2u);
    return g;
}

void seedRandom(uint64_t seed) {
    std::lock_guard<std::mutex> lock(mutex());
    strong().seed(static_cast<uint32_t>(seed ^ 0x9e3779b9u));
    // The remainder plus 1 stays within 1 to 2147483646, the states minstd_rand can hold: a seed
    // of 0 gives 1.
    crand().seed(static_cast<uint32_t>(seed % 2147483646u) + 1u);
    randomEngine().seed(static_cast<uint32_t>(seed * 2654435761u + 7u));
    lastSeed() = seed;
}

std::mt19937 randomStream(uint64_t salt) {
    uint64_t seed = 0;
    {
        std::lock_guard<std::mutex> lock(mutex());
        seed = lastSeed();
    }
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                           static_cast<uint32_t>(salt), static_cast<uint32_t>(salt >> 32)};
    return std::mt19937(sequence);
}

}  // namespace engine
