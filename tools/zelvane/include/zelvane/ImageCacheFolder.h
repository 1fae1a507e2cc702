#pragma once
// Where the windowed game keeps decoded copies of large images: "DecodedImages" in the cache
// folder (plat::cacheDirectory()), out of the player's data folder, which backups and sync copy.
// Earlier versions kept them in the data folder's "Caches": those are taken along at the first
// start (where the cache folder is on the same disk and has none yet) or removed.
#include <optional>
#include <string>

namespace zelvane {

// The folder for decoded images, made and found writable, the temporary files of writes an earlier
// run did not finish removed from it, and the data folder's old cache moved or removed; nullopt where the cache folder cannot be written (said in one line: images are then
// decoded at every start).
std::optional<std::string> prepareImageCacheFolder();

}  // namespace zelvane
