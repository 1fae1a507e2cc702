/*
 * Synthesises the game's sound effects and looping music as mono float samples and encodes them as
 * 16-bit WAV. Every choice the spec leaves open, such as pitch, timbre, length or chord
 * progression, comes from a hash of a name, so the same spec gives the same sound. An effect gets
 * a Voice from its voice name or its name's stem, then the builder for its kind mixes Tones into a
 * buffer through addTone, and the result is normalised.
 */
#include "assetgen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assetgen/NameFormat.h"
#include "assetgen/NameHash.h"

namespace assetgen {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Semitone offsets of the five degrees of a major pentatonic scale within one octave.
constexpr std::array<int, 5> kPentatonic{0, 2, 4, 7, 9};

// Frequency ratio of `count` semitones: 12 gives 2, one octave.
double semitones(double count) { return std::pow(2.0, count / 12.0); }

// Frequency of step `step` of a major pentatonic scale over `root` (negative steps go down).
double pentatonicStep(double root, int step) {
    // Floor division by five, so negative steps land in lower octaves: step -1 gives octave -1 and
    // degree 4, which is 9 - 12 = -3 semitones; step 5 gives octave 1 and degree 0, which is 12
    // semitones.
    int octave = step >= 0 ? step / 5 : -((4 - step) / 5);
    int degree = step - octave * 5;
    return root * semitones(12.0 * octave + kPentatonic[static_cast<std::size_t>(degree)]);
}

// Adds one struck tone starting at `start` seconds: a quick attack, an exponential decay and a
// short fade at the end; `partials` adds overtones; `glide` bends the pitch by that many
// semitones over the tone.
struct Tone {
    double start = 0;
    double seconds = 0.3;
    double frequency = 440;
    double amplitude = 0.5;
    double decay = 8.0;  // per second
    double attack = 0.004;
    double glide = 0.0;
    // Weights of the fundamental and of the overtones at 2, 3 and partialRatio4 times the
    // frequency; a zero weight skips that partial.
    std::array<double, 4> partials{1.0, 0.0, 0.0, 0.0};
    double partialRatio4 = 4.0;  // the fourth partial may sit off the harmonic series (bells)
};

// Adds into `out`, so tones overlap freely. Samples that fall past either end are dropped, unless
// `wrap` folds indices past the end back to the start, which lets a loop's tails ring into its
// beginning.
void addTone(std::vector<float>& out, const Tone& tone, bool wrap = false) {
    auto first = static_cast<long>(tone.start * kSampleRate);
    auto count = static_cast<long>(tone.seconds * kSampleRate);
    const double ratios[4] = {1.0, 2.0, 3.0, tone.partialRatio4};
    double phase[4] = {0, 0, 0, 0};
    const long size = static_cast<long>(out.size());
    for (long i = 0; i < count; ++i) {
        long index = first + i;
        if (wrap) index %= size;
        if (index < 0 || index >= size) continue;
        double t = static_cast<double>(i) / kSampleRate;
        // A linear rise over `attack` seconds times the exponential decay; the next steps also
        // ramp the last 10 ms down to zero so the tone does not end in a click.
        double envelope = std::min(1.0, t / tone.attack) * std::exp(-tone.decay * t);
        double tail = static_cast<double>(count - i) / (0.01 * kSampleRate);
        envelope *= std::min(1.0, tail);
        // The pitch bends steadily in semitones across the tone: a glide of 3 ends three semitones
        // above `frequency`.
        double frequency = tone.frequency * semitones(tone.glide * t / tone.seconds);
        double sample = 0;
        for (int p = 0; p < 4; ++p) {
            if (tone.partials[static_cast<std::size_t>(p)] == 0.0) continue;
            // The phase is accumulated sample by sample rather than computed from t, so a gliding
            // frequency never makes the waveform jump.
            phase[p] += kTwoPi * frequency * ratios[p] / kSampleRate;
            sample += tone.partials[static_cast<std::size_t>(p)] * std::sin(phase[p]);
        }
        out[static_cast<std::size_t>(index)] += static_cast<float>(tone.amplitude * envelope * sample);
    }
}

// Scales every sample so the loudest magnitude equals `peak`; a silent or empty buffer is left as
// it is.
void normalise(std::vector<float>& samples, double peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    auto gain = static_cast<float>(peak / loudest);
    for (float& s : samples) s *= gain;
}

// The timbre shared by a voice (a run of numbered sounds, or one name).
struct Voice {
    // Also seeds noise()'s random generator, so noises that share a voice share their grain.
    std::uint64_t hash;
    double root;  // Hz
    std::array<double, 4> partials;
    double partialRatio4;
};

// Sounds that share a voice name (or, without one, a name stem) share root and timbre; the
// overtone weights come from further indices of the same hash.
Voice voiceFor(const SoundSpec& spec) {
    std::uint64_t hash = nameHash(spec.voice.empty() ? nameStem(spec.name) : spec.voice);
    Voice voice{hash, 0, {1.0, 0.25 + 0.35 * hashUnit(hash, 5), 0.1 + 0.2 * hashUnit(hash, 6), 0.12 * hashUnit(hash, 7)}, 0};
    voice.root = 220.0 * semitones(std::floor(12 * hashUnit(hash, 4)));  // A3 up to G#4
    voice.partialRatio4 = hashUnit(hash, 8) < 0.5 ? 4.0 : 2.76;             // some voices ring like bells
    return voice;
}

Tone voiceTone(const Voice& voice, double start, double frequency, double seconds) {
    Tone tone;
    tone.start = start;
    tone.seconds = seconds;
    tone.frequency = frequency;
    // The decay scales with the length, so every tone falls to exp(-4), about 2% of its peak, by
    // its end: a 0.3 s tone decays at 13.3 per second.
    tone.decay = 4.0 / seconds;
    tone.partials = voice.partials;
    tone.partialRatio4 = voice.partialRatio4;
    return tone;
}

std::vector<float> blip(const SoundSpec& spec, const Voice& voice) {
    std::uint64_t hash = nameHash(spec.name);  // every name differs, even within one voice
    // Unless the spec sets the length, the name's own hash picks 0.14 s plus up to 0.3 s; it also
    // picks a pitch 3 to 12 pentatonic steps up and a glide of up to three semitones either way.
    double seconds = spec.seconds > 0 ? spec.seconds : 0.14 + 0.3 * hashUnit(hash, 11);
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate) + 1, 0.0f);
    int step = 3 + static_cast<int>(10 * hashUnit(hash, 12));
    Tone tone = voiceTone(voice, 0, pentatonicStep(voice.root, step), seconds);
    tone.glide = (hashUnit(hash, 13) - 0.5) * 6.0;
    addTone(out, tone);
    if (hashUnit(hash, 14) < 0.5) {  // a second, higher note a moment later
        // The echo starts 30% of the way in and lasts the remaining 70%, so it ends with the
        // buffer, 2 to 4 steps above the first note.
        Tone echo = voiceTone(voice, seconds * 0.3, pentatonicStep(voice.root, step + 2 + static_cast<int>(3 * hashUnit(hash, 15))), seconds * 0.7);
        echo.amplitude = 0.35;
        addTone(out, echo);
    }
    return out;
}

std::vector<float> note(const SoundSpec& spec, const Voice& voice) {
    double seconds = spec.seconds > 0 ? spec.seconds : 0.3;
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate) + 1, 0.0f);
    // Half the voice root: a run of twenty steps then spans four octaves from 110-208 Hz up.
    addTone(out, voiceTone(voice, 0, pentatonicStep(voice.root / 2, spec.step), seconds));
    return out;
}

std::vector<float> chord(const SoundSpec& spec, const Voice& voice) {
    double seconds = spec.seconds > 0 ? spec.seconds : 0.6;
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate) + 1, 0.0f);
    // Here `step` counts semitones, not pentatonic steps.
    double root = voice.root * semitones(spec.step);
    const double intervals[4] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i) {
        // Each note of the major triad plus octave enters 60 ms after the one before and is
        // shortened by that much, so all four end together: with the default 0.6 s the fourth
        // starts at 0.18 s and lasts 0.42 s.
        double start = 0.06 * i;
        Tone tone = voiceTone(voice, start, root * semitones(intervals[i]), seconds - start);
        tone.amplitude = 0.45;
        addTone(out, tone);
    }
    return out;
}

std::vector<float> noise(const SoundSpec& spec, const Voice& voice) {
    double seconds = spec.seconds > 0 ? spec.seconds : 0.3;
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate) + 1, 0.0f);
    // A xorshift state of zero would stay zero forever; setting the low bit rules that out.
    std::uint64_t state = voice.hash | 1;
    double low = 0;
    double brightness = 0.15 + 0.5 * hashUnit(nameHash(spec.name), 16);
    for (std::size_t i = 0; i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits of the state, mapped onto [-1, 1).
        double white = static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
        double t = static_cast<double>(i) / kSampleRate;
        low += brightness * std::exp(-3.0 * t / seconds) * (white - low);  // cutoff falls as it decays
        // The noise's own envelope: a 2 ms fade-in, then a fall to exp(-6) by the end.
        out[i] = static_cast<float>(low * std::exp(-6.0 * t / seconds) * std::min(1.0, t / 0.002));
    }
    // A low knock an octave below the root, half the length and fast-decaying, gives the noise a
    // body.
    Tone knock = voiceTone(voice, 0, voice.root * 0.5, seconds * 0.5);
    knock.decay = 25.0;
    knock.amplitude = 0.6;
    addTone(out, knock);
    return out;
}

std::vector<float> fanfare(const SoundSpec& spec, const Voice& voice) {
    double seconds = spec.seconds > 0 ? spec.seconds : 0.8;
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate) + 1, 0.0f);
    // A major triad on a pentatonic step of the root, its notes 0.11 s apart, each lasting to the
    // end of the buffer.
    double root = pentatonicStep(voice.root, spec.step);
    const double intervals[3] = {0, 4, 7};
    for (int i = 0; i < 3; ++i) {
        double start = 0.11 * i;
        Tone tone = voiceTone(voice, start, root * semitones(intervals[i]), seconds - start);
        tone.decay = i == 2 ? 3.0 : 9.0;  // the last note rings on
        addTone(out, tone);
    }
    return out;
}

// One chord of a progression; a minor chord takes a third of 3 semitones instead of 4.
struct ChordShape {
    int root;    // semitones above the key
    bool minor;
};

}  // namespace

std::vector<float> synthesizeEffect(const SoundSpec& spec) {
    Voice voice = voiceFor(spec);
    std::vector<float> out;
    // A kind outside these cases leaves `out` empty, and normalise leaves it empty.
    switch (spec.kind) {
        case SoundKind::Blip: out = blip(spec, voice); break;
        case SoundKind::Note: out = note(spec, voice); break;
        case SoundKind::Chord: out = chord(spec, voice); break;
        case SoundKind::Noise: out = noise(spec, voice); break;
        case SoundKind::Fanfare: out = fanfare(spec, voice); break;
    }
    normalise(out, 0.7);
    return out;
}

std::vector<float> synthesizeMusic(const MusicSpec& spec) {
    std::uint64_t hash = nameHash(nameStem(spec.name));
    static const std::array<std::array<ChordShape, 4>, 4> progressions{{
        {{{0, false}, {7, false}, {9, true}, {5, false}}},   // I V vi IV
        {{{9, true}, {5, false}, {0, false}, {7, false}}},   // vi IV I V
        {{{0, false}, {9, true}, {5, false}, {7, false}}},   // I vi IV V
        {{{0, false}, {5, false}, {9, true}, {7, false}}},   // I IV vi V
    }};
    // The stem's hash picks one of the four progressions and, from another index, one of twelve
    // keys.
    const auto& progression = progressions[static_cast<std::size_t>(4 * hashUnit(hash, 1))];
    double key = 130.81 * semitones(std::floor(12 * hashUnit(hash, 2)));  // C3 and up
    // The buffer is exactly the length with no spare sample, because every part is added with wrap
    // and the music loops.
    auto total = static_cast<std::size_t>(spec.seconds * kSampleRate);
    std::vector<float> out(total, 0.0f);
    double chordSeconds = spec.seconds / 4.0;
    int arpeggioNotes = 8;
    for (std::size_t c = 0; c < progression.size(); ++c) {
        const ChordShape& shape = progression[c];
        double start = chordSeconds * static_cast<double>(c);
        double root = key * semitones(shape.root);
        const double tones[3] = {0, shape.minor ? 3.0 : 4.0, 7.0};
        for (double interval : tones) {  // a soft pad, slightly detuned for warmth
            for (double detune : {0.997, 1.0, 1.003}) {
                Tone pad;
                pad.start = start;
                pad.seconds = chordSeconds + 0.4;  // rings into the next chord, wrapping at the end
                pad.frequency = root * semitones(interval) * detune;
                pad.amplitude = 0.07;
                pad.attack = 0.25;
                pad.decay = 0.35;
                pad.partials = {1.0, 0.15, 0.0, 0.0};
                addTone(out, pad, true);
            }
        }
        for (int half = 0; half < 2; ++half) {  // bass on the root, twice per chord
            Tone bass;
            bass.start = start + half * chordSeconds / 2;
            bass.seconds = chordSeconds / 2;
            // An octave below the chord root.
            bass.frequency = root / 2;
            bass.amplitude = 0.3;
            bass.decay = 3.0;
            bass.partials = {1.0, 0.3, 0.1, 0.0};
            addTone(out, bass, true);
        }
        for (int n = 0; n < arpeggioNotes; ++n) {  // a gentle arpeggio an octave up
            Tone pluck;
            pluck.start = start + n * chordSeconds / arpeggioNotes;
            pluck.seconds = 0.35;
            // n % 3 walks root, third and fifth, and n % 6 >= 3 lifts the second group of three an
            // octave, so the eight plucks run root, 3rd, 5th, the same three an octave up, then
            // root and 3rd again.
            pluck.frequency = 2 * root * semitones(tones[static_cast<std::size_t>(n % 3)] + (n % 6 >= 3 ? 12 : 0));
            pluck.amplitude = 0.12;
            pluck.decay = 9.0;
            pluck.partials = {1.0, 0.2, 0.05, 0.0};
            addTone(out, pluck, true);
        }
    }
    // A lower peak than the 0.7 given to effects.
    normalise(out, 0.5);
    return out;
}

// Mono 16-bit PCM WAV: a 44-byte header of RIFF, fmt and data chunks with every field
// little-endian, then the samples.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
    std::vector<std::uint8_t> bytes;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size counts everything after this field: 36 bytes of WAVE tag, fmt chunk and data
    // header, plus the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // one channel
    put32(static_cast<std::uint32_t>(sampleRate));
    put32(static_cast<std::uint32_t>(sampleRate * 2));  // bytes per second
    put16(2);                                          // bytes per frame
    put16(16);                                         // bits per sample
    tag("data");
    put32(dataBytes);
    for (float s : samples) {
        // Clamped to [-1, 1] before scaling by 32767, so out-of-range floats saturate instead of
        // wrapping round in the int16 cast.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put16(static_cast<std::uint16_t>(value));
    }
    return bytes;
}

}  // namespace assetgen
