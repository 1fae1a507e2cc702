/*
 * Maps a font name the game asks for to a DejaVu face and to that face's TrueType file under a
 * directory. Names are normalised and then matched against a fixed alias table and against the
 * DejaVu face names. A name that matches neither falls back to the regular face and is logged once
 * per distinct name.
 */
#include "render/FontFaces.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "RenderLog.h"

namespace render {
namespace {

// The face used for any name that matches nothing.
constexpr std::string_view kRegular = "DejaVuSans";

// Names compared without case, spaces, hyphens or underscores.
std::string normalised(std::string_view name) {
    std::string out;
    for (char ch : name) {
        if (ch == ' ' || ch == '-' || ch == '_') continue;
        // tolower is given an unsigned char value, since a negative char would be undefined
        // behaviour.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// The game's fonts and the common system names, by normalised name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kFaces{{
    {"gothambook", "DejaVuSans"},
    {"gothammedium", "DejaVuSans-Bold"},
    {"gothambold", "DejaVuSans-Bold"},
    {"gothamxlight", "DejaVuSans-ExtraLight"},
    {"gothamlight", "DejaVuSans-ExtraLight"},
    {"josefinsansbold", "DejaVuSansCondensed-Bold"},
    {"josefinsans", "DejaVuSansCondensed"},
    {"helvetica", "DejaVuSans"},
    {"helveticabold", "DejaVuSans-Bold"},
    {"helveticaneue", "DejaVuSans"},
    {"helveticaneuebold", "DejaVuSans-Bold"},
    {"arial", "DejaVuSans"},
    {"arialmt", "DejaVuSans"},
    {"arialboldmt", "DejaVuSans-Bold"},
    {"markerfelt", "DejaVuSans"},
    {"markerfeltthin", "DejaVuSans"},
    {"markerfeltwide", "DejaVuSans-Bold"},
    {"courier", "DejaVuSansMono"},
    {"courierbold", "DejaVuSansMono-Bold"},
    {"couriernew", "DejaVuSansMono"},
    {"georgia", "DejaVuSerif"},
    {"timesnewroman", "DejaVuSerif"},
}};

// The DejaVu faces themselves may be asked for by name.
constexpr std::array<std::string_view, 12> kDejaVuFaces{
    "DejaVuSans",          "DejaVuSans-Bold",          "DejaVuSans-ExtraLight",   "DejaVuSans-Oblique",
    "DejaVuSans-BoldOblique", "DejaVuSansCondensed",   "DejaVuSansCondensed-Bold", "DejaVuSansMono",
    "DejaVuSansMono-Bold", "DejaVuSerif",              "DejaVuSerif-Bold",         "DejaVuSerifCondensed",
};

void logUnknownOnce(const std::string& fontName) {
    // These statics are shared by every call on every thread, so the mutex guards the set.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert's second is false for a name already reported, so each distinct name is logged only
    // the first time.
    if (reported.insert(fontName).second) {
        logRenderInfo("font \"" + fontName + "\" is not known; using " + std::string(kRegular));
    }
}

}  // namespace

FontFaces::FontFaces(std::string directory) : directory_(std::move(directory)) {}

std::string FontFaces::faceFor(const std::string& fontName, bool* known) {
    const std::string key = normalised(fontName);
    std::string_view face;
    // Neither loop stops at a match, so a later match replaces an earlier one, and a DejaVu name
    // found in the second loop overrides the alias table.
    for (const auto& [name, mapped] : kFaces) {
        if (name == key) face = mapped;
    }
    for (const auto& dejaVu : kDejaVuFaces) {
        // For example, "dejavu sans-bold" normalises to "dejavusansbold" and selects
        // DejaVuSans-Bold.
        if (normalised(dejaVu) == key) face = dejaVu;
    }
    // known may be null when only the face is wanted.
    if (known != nullptr) *known = !face.empty();
    return std::string(face.empty() ? kRegular : face);
}

std::string FontFaces::fileFor(const std::string& fontName) const {
    bool known = false;
    std::string face = faceFor(fontName, &known);
    if (!known) logUnknownOnce(fontName);
    // For example, directory "fonts" and the name "Arial" give "fonts/DejaVuSans.ttf".
    return directory_ + "/" + face + ".ttf";
}

}  // namespace render
