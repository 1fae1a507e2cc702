#pragma once
// SDL's memory functions on the pixel block pool (plat::PixelBlockPool): SDL's blocks of the
// pool's least size or more (textures' and surfaces' pixels) come from it, every other block from
// the C library, as SDL's own functions do. Memory SDL allocated before is freed alike, so it may
// be installed at any time; it is never taken back.
namespace render {

void installPoolForSdl();
bool sdlAllocatesFromPool();

}  // namespace render
