/*
 * Hands out random ints from a swappable source. draw calls the function set by the newest live
 * Scope, or plat::rand when none is set, and each Scope restores the source it replaced when it is
 * destroyed.
 */
#include "worldart/KPWorldRandom.h"

#include <utility>

#include "platform/Random.h"

namespace zel {
namespace {

std::function<int()>& source() {
    static std::function<int()> current;
    return current;
}

}  // namespace

int KPWorldRandom::draw() { return source() ? source()() : plat::rand(); }

float KPWorldRandom::unit() { return unitOf(draw()); }

float KPWorldRandom::unitOf(int value) { return static_cast<float>(value) * (1.0f / 2147483648.0f); }

KPWorldRandom::Scope::Scope(std::function<int()> replacement) : previous_(std::move(source())) {
    source() = std::move(replacement);
}

KPWorldRandom::Scope::~Scope() { source() = std::move(previous_); }

}  // namespace zel
