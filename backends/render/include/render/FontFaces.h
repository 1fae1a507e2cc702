#pragma once
// Maps the TrueType font names the game asks for to the DejaVu faces installed on the system
// (package fonts-dejavu-core). Unknown names fall back to the regular sans face, logged once
// per name.
#include <string>

namespace render {

class FontFaces {
public:
    // `directory` holds the .ttf files.
    explicit FontFaces(std::string directory = "/usr/share/fonts/truetype/dejavu");

    // The face file for a font name; never empty.
    std::string fileFor(const std::string& fontName) const;
    // The face name (file name without ".ttf") a font name maps to, and whether it was known.
    static std::string faceFor(const std::string& fontName, bool* known = nullptr);

    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
};

}  // namespace render
