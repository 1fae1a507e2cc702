#pragma once
// Writes every file of a manifest into one folder: images and sheet textures as PNG for the
// three device classes, frame lists and particle definitions as JSON, sounds and music as
// WAV (under the names the game asks for, whatever their extension). Files that an earlier
// run made and this manifest no longer names are removed; nothing else in the folder is
// touched. An entry whose files an earlier run of the same generator made from the same
// description is not made again. The same manifest always gives the same bytes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/Manifest.h"

namespace assetgen {

struct GenerateOptions {
    std::filesystem::path outDir;
    unsigned threads = 0;  // 0: one per processor
};

struct GenerateReport {
    std::size_t filesWritten = 0;  // files made by this run (up-to-date files are left as they are)
    std::size_t filesRemoved = 0;
};

// The record of what the generator made, kept in the output folder: one line per file, its name
// and the key of the description it was made from.
inline constexpr const char* kIndexFileName = ".assetgen-index";

// Checks what the files cannot show until they are used: every particle definition resolves
// and names a texture the manifest makes. Throws ManifestError.
void validateManifest(const Manifest& manifest);

GenerateReport generate(const Manifest& manifest, const GenerateOptions& options);

// The pictures (images and sheet frames) that no painter of the game's art knows, so that they
// would be drawn as a placeholder with the name's initials; sorted, each name once.
std::vector<std::string> picturesWithoutArt(const Manifest& manifest);

// Frees the font and drawing caches that Cairo and fontconfig keep for the whole process
// (so leak checkers stay quiet). Call once drawing is over: at program exit, after tests.
void releaseDrawingCaches();

}  // namespace assetgen
