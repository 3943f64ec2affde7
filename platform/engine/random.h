// Seedable stand-ins for the platform's random sources: the strong 32-bit source, the C
// library's pseudo-random generator, and the engine's Mersenne twister.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

constexpr int kRandMax = 2147483647;

uint32_t arc4random();
// Uniform in [0, n); 0 when n is 0.
uint32_t arc4random_uniform(uint32_t n);
int rand();
void srand(unsigned seed);
std::mt19937& randomEngine();

// Seeds all three sources from one number (the host's --seed).
void seedRandom(uint64_t seed);

// A source of its own for a feature whose draws must leave the shared sources as they were,
// seeded from the last seedRandom number and `salt`: the same seed and salt give the same draws.
std::mt19937 randomStream(uint64_t salt);

}  // namespace engine
