#pragma once
// The random source of the world art. Every world draws its choices here (one draw per r, in the
// order its rules name them), from the process's seeded sequence unless a test has put a scripted
// source in place, so that the bounds between choices can be hit exactly.
#include <functional>

namespace zel {

class KPWorldRandom {
public:
    // One draw in 0..2^31-1.
    static int draw();
    // One draw as a single-precision r = draw · 2^-31, in [0, 1]: the conversion rounds the very
    // largest draws up to exactly 1, which the rules treat as a case of their own.
    static float unit();
    // r for an exact draw (tests use it to aim at a bound).
    static float unitOf(int draw);

    // Replaces the source while alive; the previous one comes back after.
    class Scope {
    public:
        explicit Scope(std::function<int()> source);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::function<int()> previous_;
    };
};

}  // namespace zel
