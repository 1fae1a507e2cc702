#include "platform/Random.h"

#include <random>

namespace plat {

namespace {

// PCG32 (XSH-RR): small state, good statistics, fully specified, so the sequence of a seed is
// the same on every machine.
class Pcg32 {
public:
    void seed(std::uint64_t seed, std::uint64_t stream) {
        state_ = 0;
        increment_ = (stream << 1u) | 1u;
        next();
        state_ += seed;
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + increment_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

constexpr std::uint64_t kSeededStream = 0x5a454c56414e45ULL;  // arbitrary, fixed forever
constexpr std::uint64_t kArc4Stream = 0x4152433452414e44ULL;

Pcg32& seededSequence() {
    static Pcg32 generator = [] {
        Pcg32 g;
        g.seed(1, kSeededStream);
        return g;
    }();
    return generator;
}

Pcg32& arc4Source() {
    static Pcg32 generator = [] {
        std::random_device device;
        const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
        Pcg32 g;
        g.seed(seed, kArc4Stream);
        return g;
    }();
    return generator;
}

} // namespace

void srandom(unsigned seed) { seededSequence().seed(seed, kSeededStream); }

int rand() { return static_cast<int>(seededSequence().next() >> 1); }

std::uint32_t arc4random() { return arc4Source().next(); }

std::uint32_t arc4random_uniform(std::uint32_t upperBound) {
    if (upperBound < 2) return 0;
    // Reject the low values that would make some results one more likely than others:
    // 2^32 mod upperBound of them.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-upperBound) % upperBound;
    for (;;) {
        const std::uint32_t r = arc4random();
        if (r >= threshold) return r % upperBound;
    }
}

void seedArc4random(std::uint64_t seed) { arc4Source().seed(seed, kArc4Stream); }

void seedEveryRandomSource(std::uint32_t seed) {
    srandom(seed);
    seedArc4random(seed);
}

} // namespace plat
