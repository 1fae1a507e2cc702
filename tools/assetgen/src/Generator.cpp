/*
 * Turns a manifest into files in the output folder: pictures, sprite sheets with their frame
 * lists, music, sounds and particle definitions. generate validates the manifest and wraps each
 * entry as a Job. A Job holds its output names, a key hashed from the entry's description and the
 * generator's own program, and a closure that makes the files. Only jobs whose files are missing
 * or carry another key in the previous index run, shared among worker threads by runAll. Each job
 * writes through one Output. Afterwards, files the manifest no longer names are removed and the
 * index is rewritten.
 */
#include "assetgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <cstdio>
#include <fstream>
#include <map>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include "PlaceholderArt.h"
#include "assetgen/DeviceVariants.h"
#include "assetgen/NameHash.h"
#include "assetgen/ParticleDefinition.h"
#include "assetgen/SheetPacker.h"
#include "assetgen/Synth.h"

namespace assetgen {
namespace {

// The retina iPad's variant: four pixels per phone point, two per iPad point.
constexpr int kRetinaIpadScale = 4;
// Used by extentOf: a retina-iPad variant of a picture that has its own iPad size is drawn at two
// pixels per iPad point instead of the variant's scale.
constexpr int kRetinaIpadPixelsPerIpadPoint = 2;

namespace fs = std::filesystem;
using nlohmann::json;

// One instance is shared by every worker thread, so writes to different names can run at once; the
// counter is atomic so the total stays exact.
class Output {
public:
    explicit Output(fs::path dir) : dir_(std::move(dir)) {}

    // Writes the bytes to the name plus ".assetgen-tmp" and renames that over the target, so the
    // target is replaced only after every byte was written; a failed write throws, leaving the
    // target as it was and the temporary behind.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::path target = dir_ / name;
        fs::path temporary = dir_ / (name + ".assetgen-tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + temporary.string());
        }
        fs::rename(temporary, target);
        // Counted only after the rename succeeded, so the report holds finished files.
        written_.fetch_add(1);
    }

    void write(const std::string& name, const std::string& text) { write(name, std::vector<std::uint8_t>(text.begin(), text.end())); }

    std::size_t written() const { return written_.load(); }

private:
    fs::path dir_;
    std::atomic<std::size_t> written_{0};
};

// Let unique_ptr destroy cairo objects on every way out, including exceptions thrown while
// painting or writing.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Cairo hands back an error surface rather than null for a size it refuses; that is turned into an
// exception, and the Surface still destroys it.
Surface newSurface(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " image");
    }
    return surface;
}

// The size in points and the pixels per point that one variant of a picture is made at.
struct VariantExtent {
    PointSize size;
    int pixelsPerPoint;
};

// Picks the size to draw at: the scale-4 variant uses the iPad size at 2 pixels per point when
// given, the scale-1 variant uses the phone size at 1 when given, otherwise the common size at the
// variant's scale. E.g. a 40x20 image with ipadSize 60x30 draws its scale-4 variant as 60x30 at 2
// instead of 40x20 at 4.
VariantExtent extentOf(const ImageSpec& image, const DeviceVariant& variant) {
    if (variant.scale == kRetinaIpadScale && image.ipadSize) return {*image.ipadSize, kRetinaIpadPixelsPerIpadPoint};
    if (variant.scale == 1 && image.phoneSize) return {*image.phoneSize, 1};
    return {image.size, variant.scale};
}

// Without deviceVariants only the scale-1 file is written, the same condition imageOutputs uses.
// The painter gets the variant's scale even when the extent uses other pixels per point.
void makeImage(Output& out, const ImageSpec& image) {
    for (const auto& variant : kDeviceVariants) {
        if (variant.scale != 1 && !image.deviceVariants) continue;
        const VariantExtent extent = extentOf(image, variant);
        int width = pixelExtent(extent.size.width, extent.pixelsPerPoint);
        int height = pixelExtent(extent.size.height, extent.pixelsPerPoint);
        Surface surface = newSurface(width, height);
        Context cr(cairo_create(surface.get()));
        paintPlaceholder(cr.get(), image, width, height, variant.scale);
        // Releases the context before the surface is encoded.
        cr.reset();
        out.write(withDeviceSuffix(image.name, variant.suffix), encodeSurfacePng(surface.get()));
    }
}

// One frame painted on its own, to tell alike pictures apart.
Surface paintedAlone(const ImageSpec& frame, int width, int height, int scale) {
    Surface surface = newSurface(width, height);
    Context cr(cairo_create(surface.get()));
    paintPlaceholder(cr.get(), frame, width, height, scale);
    cr.reset();
    cairo_surface_flush(surface.get());
    return surface;
}

// Different width, height or stride count as different; otherwise stride times height bytes are
// compared, which includes any padding at the end of each row.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    if (cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b) ||
        stride != cairo_image_surface_get_stride(b)) {
        return false;
    }
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)) == 0;
}

// A frame whose picture is the same as an earlier one's is that frame's place on the sheet (an
// alias, as sprite packers make them): the sheet holds each picture once, and an animation whose
// next frame names the same place knows that its picture does not change.
void makeSheet(Output& out, const SheetSpec& sheet) {
    // Each device variant gets its own texture and frame list, with aliases found anew at that
    // variant's size.
    for (const auto& variant : kDeviceVariants) {
        std::vector<PixelRect> sizes;
        std::vector<Surface> pictures;        // of the frames placed, in the order of sizes
        std::vector<std::size_t> firstFrame;  // the frame each place was made for
        // Maps each frame to the index of the place it shares.
        std::vector<std::size_t> placeOf(sheet.frames.size());
        // Each frame is painted alone and compared with every place so far; a match makes it an
        // alias. E.g. frames A, B, C where C paints like A give two places and placeOf {0, 1, 0}.
        for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
            const int width = pixelExtent(sheet.frames[i].size.width, variant.scale);
            const int height = pixelExtent(sheet.frames[i].size.height, variant.scale);
            Surface alone = paintedAlone(sheet.frames[i], width, height, variant.scale);
            const auto alike = std::find_if(pictures.begin(), pictures.end(),
                                            [&](const Surface& placed) { return samePixels(placed.get(), alone.get()); });
            if (alike != pictures.end()) {
                placeOf[i] = static_cast<std::size_t>(alike - pictures.begin());
                continue;
            }
            placeOf[i] = sizes.size();
            sizes.push_back({0, 0, width, height});
            pictures.push_back(std::move(alone));
            firstFrame.push_back(i);
        }
        // The second argument grows with the variant: 2 at scale 1, 8 at scale 4.
        PackedSheet packed = packFrames(sizes, 2 * variant.scale);
        Surface surface = newSurface(packed.width, packed.height);
        Context cr(cairo_create(surface.get()));
        std::string texture = withDeviceSuffix(sheet.texture, variant.suffix);
        for (std::size_t place = 0; place < sizes.size(); ++place) {
            const PixelRect& rect = packed.frames[place];
            cairo_save(cr.get());
            cairo_translate(cr.get(), rect.x, rect.y);
            // Each place is painted again into the sheet, from the frame it was first made for;
            // the surfaces painted alone serve only for comparing.
            paintPlaceholder(cr.get(), sheet.frames[firstFrame[place]], rect.width, rect.height, variant.scale);
            cairo_restore(cr.get());
        }
        json frames = json::object();
        for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
            // Aliased frames get the same rectangle on the texture.
            const PixelRect& rect = packed.frames[placeOf[i]];
            frames[sheet.frames[i].name] = {{"x", rect.x}, {"y", rect.y}, {"w", rect.width}, {"h", rect.height}};
        }
        cr.reset();
        out.write(texture, encodeSurfacePng(surface.get()));
        // The frame list names its texture with the same device suffix, so each variant's list
        // points at its own PNG.
        json list = {{"format", "zelvane-sprite-sheet"},
                     {"version", 1},
                     {"texture", texture},
                     {"scale", variant.scale},
                     {"size", {{"w", packed.width}, {"h", packed.height}}},
                     {"frames", frames}};
        out.write(withDeviceSuffix(sheet.name, variant.suffix), list.dump(1) + "\n");
    }
}

// The index of the output folder: every file the last run made, with the key of the job that
// made it ("name<TAB>key"; a bare name has no key and is always made again).
std::map<std::string, std::string> readIndex(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::ifstream in(dir / kIndexFileName);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::size_t tab = line.find('\t');
        files[line.substr(0, tab)] = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    }
    return files;
}

// What makes the generator draw differently: its own program. A rebuilt generator makes every
// file again; an unchanged one only the entries whose description changed.
const std::string& generatorFingerprint() {
    // Computed once per process. Reads the running executable in 64 KiB blocks, xoring each
    // block's nameHash into the running value and multiplying by 1099511628211.
    static const std::string fingerprint = [] {
        std::ifstream in("/proc/self/exe", std::ios::binary);
        std::uint64_t hash = nameHash("");
        std::vector<char> buffer(1 << 16);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            hash ^= nameHash(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
            hash *= 1099511628211ull;
        }
        return std::to_string(hash);
    }();
    return fingerprint;
}

// Hashes the description's JSON text together with the fingerprint and prints it as 16 lowercase
// hex digits (17 chars for the terminator). Unless hashes collide, a change in any described field
// or in the program changes the key.
std::string jobKey(const json& description) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(nameHash(description.dump() + "|" + generatorFingerprint())));
    return text;
}

// Every field that changes the drawing must appear here, or a change to it would not make the
// picture again. Absent optional sizes become JSON null, a missing colour -1.
json describe(const ImageSpec& image) {
    return {{"image", image.name}, {"w", image.size.width}, {"h", image.size.height}, {"shape", static_cast<int>(image.shape)},
            {"tint", image.tintable}, {"color", image.color ? static_cast<long long>(*image.color) : -1},
            {"frame", image.sequenceIndex}, {"frames", image.sequenceLength}, {"variants", image.deviceVariants},
            {"ipad", image.ipadSize ? json{image.ipadSize->width, image.ipadSize->height} : json()},
            {"phone", image.phoneSize ? json{image.phoneSize->width, image.phoneSize->height} : json()}};
}

// Holds each frame's description, so changing one frame remakes the whole sheet in all variants.
json describe(const SheetSpec& sheet) {
    json frames = json::array();
    for (const auto& frame : sheet.frames) frames.push_back(describe(frame));
    return {{"sheet", sheet.name}, {"texture", sheet.texture}, {"frames", frames}};
}

json describe(const SoundSpec& sound) {
    return {{"sound", sound.name}, {"kind", static_cast<int>(sound.kind)}, {"step", sound.step}, {"seconds", sound.seconds}, {"voice", sound.voice}};
}

// One unit of work: the files it makes and the key that says whether they are up to date.
struct Job {
    std::vector<std::string> outputs;
    std::string key;
    std::function<void()> run;
};

// Must list exactly the files makeImage writes, or the up-to-date check would miss or wrongly
// demand a file.
std::vector<std::string> imageOutputs(const ImageSpec& image) {
    std::vector<std::string> files;
    for (const auto& variant : kDeviceVariants) {
        if (variant.scale == 1 || image.deviceVariants) files.push_back(withDeviceSuffix(image.name, variant.suffix));
    }
    return files;
}

// Sheets get every variant, whatever their frames' deviceVariants say.
std::vector<std::string> sheetOutputs(const SheetSpec& sheet) {
    std::vector<std::string> files;
    for (const auto& variant : kDeviceVariants) {
        files.push_back(withDeviceSuffix(sheet.name, variant.suffix));
        files.push_back(withDeviceSuffix(sheet.texture, variant.suffix));
    }
    return files;
}

// Runs the jobs on `threads` workers; the first failure is rethrown once all have stopped.
void runAll(const std::vector<std::function<void()>>& jobs, unsigned threads) {
    // Workers take the next index from this shared counter until it passes the end, so each job
    // runs once.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        for (std::size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    // The calling thread is one of the workers, so 0 or 1 threads start no extra thread.
    worker();
    for (auto& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

// Each particle's definition, resolved against the presets, must name a texture among the
// manifest's images; sheet frames do not count. Throws ManifestError on the first miss.
void validateManifest(const Manifest& manifest) {
    std::set<std::string> images;
    for (const auto& image : manifest.images) images.insert(image.name);
    for (const auto& particle : manifest.particles) {
        json definition = particleDefinition(particle, manifest.particlePresets);
        std::string texture = definition["texture"].get<std::string>();
        if (!images.count(texture)) {
            throw ManifestError(particle.name + ": particle texture \"" + texture + "\" is not an image of the manifest");
        }
    }
}

GenerateReport generate(const Manifest& manifest, const GenerateOptions& options) {
    validateManifest(manifest);
    fs::create_directories(options.outDir);
    Output out(options.outDir);

    std::vector<Job> jobs;
    // Big jobs first, so that the workers finish together.
    for (const auto& sheet : manifest.sheets) {
        jobs.push_back({sheetOutputs(sheet), jobKey(describe(sheet)), [&out, &sheet] { makeSheet(out, sheet); }});
    }
    for (const auto& music : manifest.music) {
        jobs.push_back({{music.name}, jobKey({{"music", music.name}, {"seconds", music.seconds}}),
                        [&out, &music] { out.write(music.name, encodeWav(synthesizeMusic(music), kSampleRate)); }});
    }
    for (const auto& image : manifest.images) {
        jobs.push_back({imageOutputs(image), jobKey(describe(image)), [&out, &image] { makeImage(out, image); }});
    }
    for (const auto& sound : manifest.sounds) {
        jobs.push_back({{sound.name}, jobKey(describe(sound)),
                        [&out, &sound] { out.write(sound.name, encodeWav(synthesizeEffect(sound), kSampleRate)); }});
    }
    for (const auto& particle : manifest.particles) {
        // Built once and captured by value, serving both the key and the written file.
        json definition = particleDefinition(particle, manifest.particlePresets);
        jobs.push_back({{particle.name}, jobKey({{"particle", particle.name}, {"definition", definition}}),
                        [&out, &particle, definition] { out.write(particle.name, definition.dump(2) + "\n"); }});
    }

    // Only the jobs whose files are missing or were made from another description run.
    const std::map<std::string, std::string> previous = readIndex(options.outDir);
    std::vector<std::function<void()>> due;
    for (const auto& job : jobs) {
        // A job counts as up to date only if every output is indexed with this job's key and
        // exists as a regular file; one missing file reruns the whole job.
        bool upToDate = std::all_of(job.outputs.begin(), job.outputs.end(), [&](const std::string& file) {
            auto it = previous.find(file);
            return it != previous.end() && it->second == job.key && fs::is_regular_file(options.outDir / file);
        });
        if (!upToDate) due.push_back(job.run);
    }
    // Zero threads means the hardware's count, at least 1 since hardware_concurrency may report 0.
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    runAll(due, threads);

    GenerateReport report;
    // Taken before the index is written, so the index file is not counted.
    report.filesWritten = out.written();
    std::vector<std::string> made = manifest.outputFiles();
    std::set<std::string> current(made.begin(), made.end());
    for (const auto& [old, key] : previous) {
        // Names with a slash are left alone. fs::remove returns false for a file already gone, so
        // only real deletions are counted.
        if (current.count(old) || old.find('/') != std::string::npos) continue;
        if (fs::remove(options.outDir / old)) ++report.filesRemoved;
    }
    std::map<std::string, std::string> keys;
    for (const auto& job : jobs) {
        for (const auto& file : job.outputs) keys[file] = job.key;
    }
    std::string index;
    // A listed file that no job makes gets an empty key here, so it never counts as up to date.
    for (const auto& name : made) index += name + "\t" + keys[name] + "\n";
    // Written last: if runAll rethrew, the previous index stays and the failed jobs run again next
    // time.
    out.write(kIndexFileName, index);
    return report;
}

// Names of images and sheet frames that have no painter, sorted and without duplicates.
std::vector<std::string> picturesWithoutArt(const Manifest& manifest) {
    std::set<std::string> names;
    for (const auto& image : manifest.images) {
        if (!hasPainter(image)) names.insert(image.name);
    }
    for (const auto& sheet : manifest.sheets) {
        for (const auto& frame : sheet.frames) {
            if (!hasPainter(frame)) names.insert(frame.name);
        }
    }
    return {names.begin(), names.end()};
}

// Frees the process-wide data of cairo and fontconfig, so no drawing may follow it.
void releaseDrawingCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace assetgen
