#pragma once
// Which kind a piece is, for the board's rules.
//
// The board rules test kinds exactly: a one-sided block is not "a block" and a dynamite dot is not
// "a plain dot", even though their classes derive from those. Every piece answers its own kind()
// (each class overrides it), and isExactly<T>() compares the dynamic class with T itself, so a
// subclass never passes a test for its base. Use dynamic_cast only where a rule really means
// "this kind or any kind built on it" (none of the board's rules does).
#include <memory>
#include <typeinfo>

namespace zel {

enum class DotKind {
    Plain,     // Dot itself: the five colours, the grey swatch and the white swatch
    Blank,     // DotSuperBlank
    Anchor,    // DotSuperAnchor
    Fire,      // DotSuperFire
    Magnet,    // DotSuperMagnet
    Shuffle,   // DotSuperShuffle
    Bomb,      // DotSuperBomb
    Big,       // DotSuperBig
    Dynamite,  // DotSuperDynamite
};

enum class TileKind {
    Plain,         // KivoBoardTile itself
    Ice,           // KivoIceTile
    Block,         // KivoBlockTile
    SidedBlock,    // KivoSidedBlockTile (built on KivoBlockTile, but a kind of its own)
    Gap,           // KivoGapTile
    Portal,        // KivoPortalTile
    Ramp,          // KivoRampTile
    ColorChanger,  // KivoColorChangerTile
};

// A side of a cell's tile (a one-sided block's open side, the side facing a dot).
enum class BlockSide { Top, Right, Bottom, Left };

// True when `piece` is an object of class T exactly (not of a class derived from T).
template <class T, class P>
bool isExactly(const P* piece) {
    return piece != nullptr && typeid(*piece) == typeid(T);
}
template <class T, class P>
bool isExactly(const std::shared_ptr<P>& piece) {
    return isExactly<T>(piece.get());
}

// The piece as T when it is exactly of class T, otherwise nullptr.
template <class T, class P>
std::shared_ptr<T> exactCast(const std::shared_ptr<P>& piece) {
    return isExactly<T>(piece.get()) ? std::static_pointer_cast<T>(piece) : nullptr;
}

}  // namespace zel
