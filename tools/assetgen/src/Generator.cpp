#include "assetgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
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
#include "assetgen/ParticleDefinition.h"
#include "assetgen/SheetPacker.h"
#include "assetgen/Synth.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Output {
public:
    explicit Output(fs::path dir) : dir_(std::move(dir)) {}

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::path target = dir_ / name;
        fs::path temporary = dir_ / (name + ".assetgen-tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + temporary.string());
        }
        fs::rename(temporary, target);
        written_.fetch_add(1);
    }

    void write(const std::string& name, const std::string& text) { write(name, std::vector<std::uint8_t>(text.begin(), text.end())); }

    std::size_t written() const { return written_.load(); }

private:
    fs::path dir_;
    std::atomic<std::size_t> written_{0};
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface newSurface(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " image");
    }
    return surface;
}

void makeImage(Output& out, const ImageSpec& image) {
    for (const auto& variant : kDeviceVariants) {
        if (variant.scale != 1 && !image.deviceVariants) continue;
        int width = pixelExtent(image.size.width, variant.scale);
        int height = pixelExtent(image.size.height, variant.scale);
        Surface surface = newSurface(width, height);
        Context cr(cairo_create(surface.get()));
        paintPlaceholder(cr.get(), image, width, height, variant.scale);
        cr.reset();
        out.write(withDeviceSuffix(image.name, variant.suffix), encodeSurfacePng(surface.get()));
    }
}

void makeSheet(Output& out, const SheetSpec& sheet) {
    for (const auto& variant : kDeviceVariants) {
        std::vector<PixelRect> sizes;
        for (const auto& frame : sheet.frames) {
            sizes.push_back({0, 0, pixelExtent(frame.size.width, variant.scale), pixelExtent(frame.size.height, variant.scale)});
        }
        PackedSheet packed = packFrames(sizes, 2 * variant.scale);
        Surface surface = newSurface(packed.width, packed.height);
        Context cr(cairo_create(surface.get()));
        std::string texture = withDeviceSuffix(sheet.texture, variant.suffix);
        json frames = json::object();
        for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
            const PixelRect& rect = packed.frames[i];
            cairo_save(cr.get());
            cairo_translate(cr.get(), rect.x, rect.y);
            paintPlaceholder(cr.get(), sheet.frames[i], rect.width, rect.height, variant.scale);
            cairo_restore(cr.get());
            frames[sheet.frames[i].name] = {{"x", rect.x}, {"y", rect.y}, {"w", rect.width}, {"h", rect.height}};
        }
        cr.reset();
        out.write(texture, encodeSurfacePng(surface.get()));
        json list = {{"format", "zelvane-sprite-sheet"},
                     {"version", 1},
                     {"texture", texture},
                     {"scale", variant.scale},
                     {"size", {{"w", packed.width}, {"h", packed.height}}},
                     {"frames", frames}};
        out.write(withDeviceSuffix(sheet.name, variant.suffix), list.dump(1) + "\n");
    }
}

std::set<std::string> readIndex(const fs::path& dir) {
    std::set<std::string> names;
    std::ifstream in(dir / kIndexFileName);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) names.insert(line);
    }
    return names;
}

// Runs the jobs on `threads` workers; the first failure is rethrown once all have stopped.
void runAll(const std::vector<std::function<void()>>& jobs, unsigned threads) {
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
    worker();
    for (auto& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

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

    std::vector<std::function<void()>> jobs;
    // Big jobs first, so that the workers finish together.
    for (const auto& sheet : manifest.sheets) jobs.emplace_back([&out, &sheet] { makeSheet(out, sheet); });
    for (const auto& music : manifest.music) {
        jobs.emplace_back([&out, &music] { out.write(music.name, encodeWav(synthesizeMusic(music), kSampleRate)); });
    }
    for (const auto& image : manifest.images) jobs.emplace_back([&out, &image] { makeImage(out, image); });
    for (const auto& sound : manifest.sounds) {
        jobs.emplace_back([&out, &sound] { out.write(sound.name, encodeWav(synthesizeEffect(sound), kSampleRate)); });
    }
    for (const auto& particle : manifest.particles) {
        jobs.emplace_back([&out, &particle, &manifest] {
            out.write(particle.name, particleDefinition(particle, manifest.particlePresets).dump(2) + "\n");
        });
    }
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    runAll(jobs, threads);

    GenerateReport report;
    report.filesWritten = out.written();
    std::vector<std::string> made = manifest.outputFiles();
    std::set<std::string> current(made.begin(), made.end());
    for (const auto& old : readIndex(options.outDir)) {
        if (current.count(old) || old.find('/') != std::string::npos) continue;
        if (fs::remove(options.outDir / old)) ++report.filesRemoved;
    }
    std::string index;
    for (const auto& name : made) index += name + "\n";
    out.write(kIndexFileName, index);
    return report;
}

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

void releaseDrawingCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace assetgen
