/*
 * Reads JSON asset manifests into one Manifest of image, sheet, sound, music and particle specs,
 * throwing ManifestError with a location such as "a.json: images[3]" for any unknown field, wrong
 * type or out-of-range value. Small field readers feed one parser per section, and image and sound
 * entries may expand a numbered run into several specs that share one parsed base. loadManifests
 * collects the files, parses each with parseManifest and folds it into a single Manifest through
 * mergeManifest. mergeManifest rejects any output file that two different entries would produce,
 * and any name declared again with different content.
 */
#include "assetgen/Manifest.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "assetgen/DeviceVariants.h"
#include "assetgen/NameFormat.h"

namespace assetgen {
namespace {

using nlohmann::json;

// Upper bound that parseSize applies to both width and height; the error text repeats the 4096.
constexpr double kMaxPoints = 4096.0;
// A run from first to last yields last - first + 1 names, so rejecting last - first >= 1000 caps a
// run at 1000 names: first 0, last 999 passes, last 1000 fails.
constexpr long kMaxRunLength = 1000;

// Marked noreturn so callers can go on to use a result right after a failed check, as parseShape
// does with found->second.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ManifestError(where + ": " + what); }

// Checks only that no key falls outside the allowed set; whether a required key is present is left
// to the field readers.
void requireKeys(const json& entry, const std::set<std::string>& allowed, const std::string& where) {
    if (!entry.is_object()) fail(where, "an entry must be an object");
    for (const auto& [key, value] : entry.items()) {
        if (!allowed.count(key)) fail(where, "unknown field \"" + key + "\"");
    }
}

// Names become file names in the output folder: plain names only, never a path.
void checkFileName(const std::string& name, const std::string& where) {
    // Rejects the empty name, a leading dot (so "." and ".."), either slash and control characters
    // below 0x20; "a.b.png" passes.
    bool plain = !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
                 name.find('\\') == std::string::npos &&
                 std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!plain) fail(where, "\"" + name + "\" is not a plain file name");
}

// A missing key and a non-string value fail with the same message.
std::string stringField(const json& entry, const char* key, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) fail(where, std::string("needs the text field \"") + key + "\"");
    return it->get<std::string>();
}

// Only an absent key gets the fallback; a present null or string still fails.
double numberField(const json& entry, const char* key, double fallback, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!it->is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

bool boolField(const json& entry, const char* key, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end()) return false;
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// A single number gives a square, so 64 becomes 64 x 64, and [w, h] sets each side. Both sides
// must be in (0, 4096], so [0, 10] fails. Other callers reuse this by wrapping a value as {"size":
// value}.
PointSize parseSize(const json& entry, const PointSize& fallback, const std::string& where) {
    auto it = entry.find("size");
    if (it == entry.end()) return fallback;
    PointSize size;
    if (it->is_number()) {
        size.width = size.height = it->get<double>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        size.width = (*it)[0].get<double>();
        size.height = (*it)[1].get<double>();
    } else {
        fail(where, "\"size\" must be a number or [width, height]");
    }
    if (!(size.width > 0 && size.height > 0 && size.width <= kMaxPoints && size.height <= kMaxPoints)) {
        fail(where, "\"size\" must lie between 0 and 4096 points");
    }
    return size;
}

// A non-string value becomes empty text and so fails the "#RRGGBB" test. The six hex digits become
// a 24-bit value: "#FF8000" gives 0xFF8000.
std::optional<std::uint32_t> parseColor(const json& entry, const std::string& where) {
    auto it = entry.find("color");
    if (it == entry.end()) return std::nullopt;
    std::string text = it->is_string() ? it->get<std::string>() : std::string();
    bool valid = text.size() == 7 && text[0] == '#' &&
                 std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!valid) fail(where, "\"color\" must be \"#RRGGBB\"");
    return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// A missing shape means Rounded; a non-string value is treated like an unknown name.
Shape parseShape(const json& entry, const std::string& where) {
    auto it = entry.find("shape");
    if (it == entry.end()) return Shape::Rounded;
    static const std::map<std::string, Shape> shapes{
        {"rounded", Shape::Rounded}, {"circle", Shape::Circle}, {"fill", Shape::Fill}, {"glow", Shape::Glow}};
    auto found = it->is_string() ? shapes.find(it->get<std::string>()) : shapes.end();
    if (found == shapes.end()) fail(where, "\"shape\" must be rounded, circle, fill or glow");
    return found->second;
}

// A missing kind means Blip; a non-string value is treated like an unknown name.
SoundKind parseSoundKind(const json& entry, const std::string& where) {
    auto it = entry.find("kind");
    if (it == entry.end()) return SoundKind::Blip;
    static const std::map<std::string, SoundKind> kinds{{"blip", SoundKind::Blip},   {"note", SoundKind::Note},
                                                        {"chord", SoundKind::Chord}, {"noise", SoundKind::Noise},
                                                        {"fanfare", SoundKind::Fanfare}};
    auto found = it->is_string() ? kinds.find(it->get<std::string>()) : kinds.end();
    if (found == kinds.end()) fail(where, "\"kind\" must be blip, note, chord, noise or fanfare");
    return found->second;
}

// One named entry, or a numbered run: {"format": "x_%02d.png", "first": 0, "last": 9}.
struct NamedRun {
    // In order from first to last; for a run, names[i] was formatted from numbers[i].
    std::vector<std::string> names;
    std::vector<long> numbers;  // empty for a single name
    std::string runStem;        // the name or format stem: members of a run share it
};

// Exactly one of "name" and "format" must be given. For {"format": "x_%02d.png", "first": 0,
// "last": 2} this yields x_00.png, x_01.png and x_02.png with numbers 0, 1 and 2, and the stem
// "x_%02d".
NamedRun expandNames(const json& entry, const std::string& where) {
    NamedRun run;
    bool hasName = entry.contains("name");
    bool hasFormat = entry.contains("format");
    if (hasName == hasFormat) fail(where, "give either \"name\" or \"format\" with \"first\" and \"last\"");
    if (hasName) {
        run.names.push_back(stringField(entry, "name", where));
        run.runStem = nameStem(run.names.back());
    } else {
        std::string format = stringField(entry, "format", where);
        double first = numberField(entry, "first", -1, where);
        double last = numberField(entry, "last", -1, where);
        // The presence test is needed because the -1 fallbacks would otherwise pass as a valid
        // range. Comparing each double with its long cast rejects fractions such as 1.5.
        if (!entry.contains("first") || !entry.contains("last") || first != static_cast<long>(first) ||
            last != static_cast<long>(last) || last < first || last - first >= kMaxRunLength) {
            fail(where, "a numbered run needs whole \"first\" <= \"last\", at most 1000 names");
        }
        try {
            for (long n = static_cast<long>(first); n <= static_cast<long>(last); ++n) {
                run.names.push_back(formatNumbered(format, n));
                run.numbers.push_back(n);
            }
        } catch (const NameFormatError& error) {
            // Turns the formatter's error into a ManifestError carrying this entry's location.
            fail(where, error.what());
        }
        run.runStem = nameStem(format);
    }
    // Checked after formatting, because the format text alone does not show the final names.
    for (const auto& name : run.names) checkFileName(name, where);
    return run;
}

// For example "a.json: images[2]".
std::string entryWhere(const std::string& source, const char* section, std::size_t index) {
    return source + ": " + section + "[" + std::to_string(index) + "]";
}

const json& sectionArray(const json& document, const char* key, const std::string& source) {
    // A missing section returns this static empty list, so the caller's loop runs zero times and
    // the returned reference stays valid.
    static const json empty = json::array();
    auto it = document.find(key);
    if (it == document.end()) return empty;
    if (!it->is_array()) fail(source, std::string("\"") + key + "\" must be a list");
    return *it;
}

// Every name in the run gets a copy of one parsed base plus its place in the run; a single name
// gets index 0 of length 1. Sheet frames pass standalone false, so variants and device sizes are
// refused for them.
std::vector<ImageSpec> parseImageEntry(const json& entry, const PointSize& defaultSize, const std::string& where,
                                      bool standalone = true) {
    std::set<std::string> keys{"name", "format", "first", "last", "size", "shape", "tint", "color"};
    // A sheet's frames always follow its texture.
    if (standalone) keys.insert({"variants", "ipadSize", "phoneSize"});
    requireKeys(entry, keys, where);
    NamedRun run = expandNames(entry, where);
    ImageSpec base;
    base.size = parseSize(entry, defaultSize, where);
    base.shape = parseShape(entry, where);
    base.tintable = boolField(entry, "tint", where);
    base.color = parseColor(entry, where);
    if (entry.contains("variants")) {
        if (!entry["variants"].is_boolean()) fail(where, "\"variants\" must be true or false");
        base.deviceVariants = entry["variants"].get<bool>();
    }
    if (entry.contains("ipadSize")) {
        // Keys are read in a fixed order, so the rule holds wherever "variants" sits in the
        // object. The base.size fallback is never used here, since the key is present.
        if (!base.deviceVariants) fail(where, "\"ipadSize\" needs the device variants");
        base.ipadSize = parseSize(json{{"size", entry["ipadSize"]}}, base.size, where);
    }
    if (entry.contains("phoneSize")) {
        if (!base.deviceVariants) fail(where, "\"phoneSize\" needs the device variants");
        base.phoneSize = parseSize(json{{"size", entry["phoneSize"]}}, base.size, where);
    }
    std::vector<ImageSpec> images;
    for (std::size_t i = 0; i < run.names.size(); ++i) {
        ImageSpec image = base;
        image.name = run.names[i];
        image.sequenceIndex = static_cast<int>(i);
        image.sequenceLength = static_cast<int>(run.names.size());
        images.push_back(std::move(image));
    }
    return images;
}

// The texture defaults to the name's stem plus ".png", so "hud.plist" gives "hud.png". Frames take
// frameSize as their default size, and every frame name, whether from runs or single names, must
// be unique within the sheet.
SheetSpec parseSheet(const json& entry, const PointSize& defaultSize, const std::string& where) {
    requireKeys(entry, {"name", "texture", "frameSize", "frames"}, where);
    SheetSpec sheet;
    sheet.name = stringField(entry, "name", where);
    checkFileName(sheet.name, where);
    sheet.texture = entry.contains("texture") ? stringField(entry, "texture", where) : nameStem(sheet.name) + ".png";
    checkFileName(sheet.texture, where);
    PointSize frameSize = defaultSize;
    if (entry.contains("frameSize")) frameSize = parseSize(json{{"size", entry["frameSize"]}}, defaultSize, where);
    auto frames = entry.find("frames");
    if (frames == entry.end() || !frames->is_array()) fail(where, "a sheet needs a \"frames\" list");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < frames->size(); ++i) {
        for (auto& frame : parseImageEntry((*frames)[i], frameSize, where + ".frames[" + std::to_string(i) + "]", false)) {
            if (!seen.insert(frame.name).second) fail(where, "frame \"" + frame.name + "\" appears twice");
            sheet.frames.push_back(std::move(frame));
        }
    }
    return sheet;
}

// The entry's step is truncated to int. In a numbered run each sound's step is replaced by its own
// number, and every sound in the entry gets the run stem as its voice. Seconds default to 0 and
// must lie in [0, 10].
std::vector<SoundSpec> parseSoundEntry(const json& entry, const std::string& where) {
    requireKeys(entry, {"name", "format", "first", "last", "kind", "step", "seconds"}, where);
    NamedRun run = expandNames(entry, where);
    SoundSpec base;
    base.kind = parseSoundKind(entry, where);
    base.seconds = numberField(entry, "seconds", 0.0, where);
    base.step = static_cast<int>(numberField(entry, "step", 0.0, where));
    if (base.seconds < 0 || base.seconds > 10) fail(where, "\"seconds\" must lie between 0 and 10");
    std::vector<SoundSpec> sounds;
    for (std::size_t i = 0; i < run.names.size(); ++i) {
        SoundSpec sound = base;
        sound.name = run.names[i];
        sound.voice = run.runStem;
        if (!run.numbers.empty()) sound.step = static_cast<int>(run.numbers[i]);
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

MusicSpec parseMusicEntry(const json& entry, const std::string& where) {
    requireKeys(entry, {"name", "seconds"}, where);
    MusicSpec music;
    music.name = stringField(entry, "name", where);
    checkFileName(music.name, where);
    // When "seconds" is absent, MusicSpec's own default stays and must still pass the [1, 60]
    // check.
    music.seconds = numberField(entry, "seconds", music.seconds, where);
    if (music.seconds < 1 || music.seconds > 60) fail(where, "\"seconds\" must lie between 1 and 60");
    return music;
}

// The preset is optional, pointScale defaults to 1 and must lie in (0, 8], and fields default to
// an empty object. A non-object "fields" is read as it is and then rejected.
ParticleSpec parseParticleEntry(const json& entry, const std::string& where) {
    requireKeys(entry, {"name", "preset", "pointScale", "fields"}, where);
    ParticleSpec particle;
    particle.name = stringField(entry, "name", where);
    checkFileName(particle.name, where);
    if (entry.contains("preset")) particle.preset = stringField(entry, "preset", where);
    particle.pointScale = numberField(entry, "pointScale", 1.0, where);
    if (!(particle.pointScale > 0 && particle.pointScale <= 8)) fail(where, "\"pointScale\" must lie in (0, 8]");
    particle.fields = entry.value("fields", json::object());
    if (!particle.fields.is_object()) fail(where, "\"fields\" must be an object");
    return particle;
}

// Without "defaults" or without "imageSize", a default-built PointSize is returned. When imageSize
// is present, the {} fallback is never used.
PointSize parseDefaults(const json& document, const std::string& source) {
    auto it = document.find("defaults");
    if (it == document.end()) return {};
    requireKeys(*it, {"imageSize"}, source + ": defaults");
    if (!it->contains("imageSize")) return {};
    return parseSize(json{{"size", (*it)["imageSize"]}}, {}, source + ": defaults");
}

// Every file an entry produces, with a description to compare entries by.
template <typename Visit>
void forEachOutput(const Manifest& manifest, Visit visit) {
    // The scale-1 variant is always listed, and the others only when the image asks for device
    // variants. Each producer is described by kind and name alone, so the same image name in two
    // places counts as one producer, and appendUnique compares their content.
    for (const auto& image : manifest.images) {
        for (const auto& variant : kDeviceVariants) {
            if (variant.scale == 1 || image.deviceVariants) visit(withDeviceSuffix(image.name, variant.suffix), json{{"image", image.name}});
        }
    }
    for (const auto& sheet : manifest.sheets) {
        // Every variant yields both the sheet file and its texture.
        for (const auto& variant : kDeviceVariants) {
            visit(withDeviceSuffix(sheet.name, variant.suffix), json{{"sheet", sheet.name}});
            visit(withDeviceSuffix(sheet.texture, variant.suffix), json{{"sheet", sheet.name}});
        }
    }
    for (const auto& sound : manifest.sounds) visit(sound.name, json{{"sound", sound.name}});
    for (const auto& music : manifest.music) visit(music.name, json{{"music", music.name}});
    for (const auto& particle : manifest.particles) visit(particle.name, json{{"particle", particle.name}});
}

template <typename Spec>
void appendUnique(std::vector<Spec>& into, std::vector<Spec>& from, const std::string& source) {
    for (auto& spec : from) {
        auto same = std::find_if(into.begin(), into.end(), [&](const Spec& s) { return s.name == spec.name; });
        if (same == into.end()) {
            into.push_back(std::move(spec));
        } else if (!(*same == spec)) {
            fail(source, "\"" + spec.name + "\" is declared again with different content");
        }
    }
}

}  // namespace

std::vector<std::string> Manifest::outputFiles() const {
    // The set drops duplicates and returns the files sorted.
    std::set<std::string> files;
    forEachOutput(*this, [&](const std::string& file, const json&) { files.insert(file); });
    return {files.begin(), files.end()};
}

// "comment" is accepted and ignored. Sections are parsed in a fixed order, and only images and
// sheets use the document's default image size.
Manifest parseManifest(const json& document, const std::string& source) {
    if (!document.is_object()) fail(source, "a manifest must be a JSON object");
    requireKeys(document, {"comment", "defaults", "images", "sheets", "sounds", "music", "particles", "particlePresets"},
                source);
    PointSize defaultSize = parseDefaults(document, source);
    Manifest manifest;
    const json& images = sectionArray(document, "images", source);
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (auto& image : parseImageEntry(images[i], defaultSize, entryWhere(source, "images", i))) {
            manifest.images.push_back(std::move(image));
        }
    }
    const json& sheets = sectionArray(document, "sheets", source);
    for (std::size_t i = 0; i < sheets.size(); ++i) manifest.sheets.push_back(parseSheet(sheets[i], defaultSize, entryWhere(source, "sheets", i)));
    const json& sounds = sectionArray(document, "sounds", source);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        for (auto& sound : parseSoundEntry(sounds[i], entryWhere(source, "sounds", i))) manifest.sounds.push_back(std::move(sound));
    }
    const json& music = sectionArray(document, "music", source);
    for (std::size_t i = 0; i < music.size(); ++i) manifest.music.push_back(parseMusicEntry(music[i], entryWhere(source, "music", i)));
    const json& particles = sectionArray(document, "particles", source);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        manifest.particles.push_back(parseParticleEntry(particles[i], entryWhere(source, "particles", i)));
    }
    if (auto presets = document.find("particlePresets"); presets != document.end()) {
        if (!presets->is_object()) fail(source, "\"particlePresets\" must be an object");
        // Presets are only checked to be objects here; conflicts with other documents are caught
        // in mergeManifest.
        for (const auto& [key, value] : presets->items()) {
            if (!value.is_object()) fail(source, "particle preset \"" + key + "\" must be an object");
            manifest.particlePresets[key] = value;
        }
    }
    // A file made twice inside one document is an error too.
    Manifest check;
    // part is taken by value, so manifest is copied, checked against an empty Manifest and
    // returned as it was. This catches two entries in one document that clash over a file or reuse
    // a name with different content.
    mergeManifest(check, manifest, source);
    return manifest;
}

// Output clashes are all checked before into changes. A preset or list conflict found later can
// leave into partly merged.
void mergeManifest(Manifest& into, Manifest part, const std::string& source) {
    std::map<std::string, json> producers;
    auto record = [&](const std::string& file, const json& producer) {
        auto [it, inserted] = producers.emplace(file, producer);
        // A file claimed again by the same producer is allowed, such as one image name in two
        // documents; the message names the first producer recorded.
        if (!inserted && it->second != producer) {
            fail(source, "file \"" + file + "\" would be made by " + it->second.dump() + " and by " + producer.dump());
        }
    };
    forEachOutput(into, record);
    forEachOutput(part, record);
    for (const auto& [key, preset] : part.particlePresets) {
        auto [it, inserted] = into.particlePresets.emplace(key, preset);
        if (!inserted && it->second != preset) fail(source, "particle preset \"" + key + "\" is declared again differently");
    }
    appendUnique(into.images, part.images, source);
    appendUnique(into.sheets, part.sheets, source);
    appendUnique(into.sounds, part.sounds, source);
    appendUnique(into.music, part.music, source);
    appendUnique(into.particles, part.particles, source);
}

// Directories are scanned one level deep for regular ".json" files, taken in sorted path order.
// Paths given directly are read whatever their extension. Later files merge into the earlier ones
// in that order.
Manifest loadManifests(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> files;
    for (const auto& path : paths) {
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& item : std::filesystem::directory_iterator(path)) {
                if (item.is_regular_file() && item.path().extension() == ".json") inside.push_back(item.path());
            }
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.push_back(path);
        }
    }
    Manifest manifest;
    for (const auto& file : files) {
        std::ifstream in(file);
        if (!in) throw ManifestError(file.string() + ": cannot be read");
        // Parsing without exceptions marks bad JSON as discarded, which is turned into a
        // ManifestError naming the file.
        json document = json::parse(in, nullptr, false);
        if (document.is_discarded()) throw ManifestError(file.string() + ": not valid JSON");
        mergeManifest(manifest, parseManifest(document, file.string()), file.string());
    }
    return manifest;
}

}  // namespace assetgen
