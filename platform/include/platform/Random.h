#pragma once
// Random sources.
// - srandom/rand: the process-wide seedable sequence the game's rules use for anything that
//   must replay from a seed (board refills). Our own generator, so a seed gives the same
//   numbers on every machine and every standard library. Unseeded it behaves as seed 1.
// - arc4random/arc4random_uniform: the non-repeating source (seeded from the operating system
//   on first use); tests make it repeatable with seedArc4random.
#include <cstdint>

namespace plat {

inline constexpr int kRandMax = 2147483647;

void srandom(unsigned seed);
// Next number of the seeded sequence, 0..kRandMax.
int rand();

// 32 random bits.
std::uint32_t arc4random();
// Uniform in 0..upperBound-1 without modulo bias; 0 when upperBound < 2.
std::uint32_t arc4random_uniform(std::uint32_t upperBound);
// Makes the arc4random source repeatable (tests).
void seedArc4random(std::uint64_t seed);
// Seeds both sources from one number, so that a run replays: the developer programs' --seed.
void seedEveryRandomSource(std::uint32_t seed);

} // namespace plat
