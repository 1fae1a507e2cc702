#pragma once
// The description of every stand-in resource: images, sprite sheets, sound effects, music
// and particle definitions, read from the JSON manifest files under assets/manifest/.
// Several files merge into one manifest; a file name produced by two entries that differ is
// an error, the same entry declared twice is kept once. assets/README.md documents the format.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PointSize {
    double width = 32.0;
    double height = 32.0;
    bool operator==(const PointSize&) const = default;
};

enum class Shape {
    Rounded,  // a rounded tile with the name's initials (the default)
    Circle,   // a disc with the initials
    Fill,     // an opaque picture filling the whole rectangle (backdrops)
    Glow,     // a soft white spot fading to transparent (particle textures)
};

struct ImageSpec {
    std::string name;
    PointSize size;
    Shape shape = Shape::Rounded;
    bool tintable = false;                 // white and light greys, so that tinting gives the colour
    std::optional<std::uint32_t> color;    // 0xRRGGBB; otherwise a colour hashed from the name
    int sequenceIndex = 0;                 // place in a numbered run; frames of a run differ visibly
    int sequenceLength = 1;
    // false for pictures the game already names per device ("x-ipad.jpg"): only the plain file
    bool deviceVariants = true;
    // The retina iPad's variant at this size in iPad points (two pixels each) instead of the phone
    // size scaled: full-screen pictures that must fill the iPad's wider screen.
    std::optional<PointSize> ipadSize;
    // The plain (phone) variant at this size in points (one pixel each) instead of `size`:
    // full-screen pictures that must fill the phone's shorter screen.
    std::optional<PointSize> phoneSize;
    bool operator==(const ImageSpec&) const = default;
};

struct SheetSpec {
    std::string name;     // the frame list file
    std::string texture;  // the texture file the frame list names
    std::vector<ImageSpec> frames;
    bool operator==(const SheetSpec&) const = default;
};

enum class SoundKind {
    Blip,     // a short tuned chime, pitch and timbre from the name
    Note,     // a chime on scale step `step`: numbered runs rise with the number
    Chord,    // a quick arpeggio whose root rises with `step`
    Noise,    // a filtered noise burst with a tuned knock (breaking, crunching)
    Fanfare,  // three rising notes (rewards)
};

struct SoundSpec {
    std::string name;
    SoundKind kind = SoundKind::Blip;
    int step = 0;
    double seconds = 0.0;  // 0: the kind's own length
    std::string voice;     // timbre seed: members of one numbered run share it
    bool operator==(const SoundSpec&) const = default;
};

struct MusicSpec {
    std::string name;
    double seconds = 8.0;
    bool operator==(const MusicSpec&) const = default;
};

struct ParticleSpec {
    std::string name;
    std::string preset;          // a key of the manifest's particle presets, or empty
    double pointScale = 1.0;     // multiplies sizes, speeds, accelerations and spreads
    nlohmann::json fields;       // overrides on top of the preset
    bool operator==(const ParticleSpec&) const = default;
};

struct Manifest {
    std::vector<ImageSpec> images;
    std::vector<SheetSpec> sheets;
    std::vector<SoundSpec> sounds;
    std::vector<MusicSpec> music;
    std::vector<ParticleSpec> particles;
    std::map<std::string, nlohmann::json> particlePresets;

    // Every file the generator writes for this manifest, device variants included, sorted.
    std::vector<std::string> outputFiles() const;
};

// `source` names the document in error messages.
Manifest parseManifest(const nlohmann::json& document, const std::string& source);

// Adds `part` to `into`; throws ManifestError when both produce one file name differently.
void mergeManifest(Manifest& into, Manifest part, const std::string& source);

// Reads manifest files; a directory stands for every *.json inside it, in name order.
Manifest loadManifests(const std::vector<std::filesystem::path>& paths);

}  // namespace assetgen
