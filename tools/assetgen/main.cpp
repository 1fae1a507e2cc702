// assetgen: makes the stand-in assets that the manifest files describe.
//   assetgen --out <folder> [--threads <n>] <manifest file or folder>...
//   assetgen --list <manifest file or folder>...     prints every file the manifests make
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "assetgen/Generator.h"
#include "assetgen/Manifest.h"

namespace {

// Returns 2 for a bad command line, which is distinct from the 1 that a failed load or generation
// returns.
int usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out <folder> [--threads <n>] <manifest>...\n"
                 "       assetgen --list <manifest>...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::GenerateOptions options;
    bool listOnly = false;
    std::vector<std::filesystem::path> manifests;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag with no value after it fails the `i + 1 < argc` test and falls into the dash
        // branch, so a trailing `--out` prints usage.
        if (arg == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (arg == "--threads" && i + 1 < argc) {
            // Text that is not a number parses as 0, and that value is passed on as is.
            options.threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--list") {
            listOnly = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            manifests.emplace_back(arg);
        }
    }
    // Listing needs only a manifest, while generating also needs an output folder.
    if (manifests.empty() || (!listOnly && options.outDir.empty())) return usage();
    try {
        auto start = std::chrono::steady_clock::now();
        assetgen::Manifest manifest = assetgen::loadManifests(manifests);
        if (listOnly) {
            // Listing returns before generation starts, so nothing is written.
            for (const auto& file : manifest.outputFiles()) std::printf("%s\n", file.c_str());
            return 0;
        }
        std::vector<std::string> bare = assetgen::picturesWithoutArt(manifest);
        // Pictures without art are only reported. Generation still goes on.
        if (!bare.empty()) {
            std::fprintf(stderr, "assetgen: %zu pictures have no art of their own and show their initials, first: %s\n", bare.size(),
                         bare.front().c_str());
        }
        assetgen::GenerateReport report = assetgen::generate(manifest, options);
        assetgen::releaseDrawingCaches();
        // The time covers loading the manifests, the art check and generation.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: %zu files written, %zu stale files removed, %.2f s\n", report.filesWritten,
                    report.filesRemoved, seconds);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
}
