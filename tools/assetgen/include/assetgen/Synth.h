#pragma once
// Synthesized stand-in sounds: short tuned effects and looping chord progressions, mono
// samples in [-1, 1] at kSampleRate. Pitch and timbre come from the name's hash, so every
// name sounds different and the same on every run.
#include <cstdint>
#include <vector>

#include "assetgen/Manifest.h"

namespace assetgen {

inline constexpr int kSampleRate = 22050;

std::vector<float> synthesizeEffect(const SoundSpec& spec);

// A chord progression whose end flows into its start, so the track loops without a seam.
std::vector<float> synthesizeMusic(const MusicSpec& spec);

// A RIFF/WAVE file: 16-bit PCM, one channel.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
