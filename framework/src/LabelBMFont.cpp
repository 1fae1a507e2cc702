/*
 * LabelBMFont is a Label whose font name is taken from a font file path, with the full path kept
 * in fontFile_.
 */
#include "fw/LabelBMFont.h"

namespace fw {

// This strips the directory and everything from the first dot onward. For example,
// "fonts/arcade.big.fnt" gives "arcade".
std::string LabelBMFont::faceNameForFile(const std::string& fontFile) {
    const auto slash = fontFile.rfind('/');
    std::string name = slash == std::string::npos ? fontFile : fontFile.substr(slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

LabelBMFont::LabelBMFont(const std::string& text, const std::string& fontFile, float fontSize)
    : Label(text, faceNameForFile(fontFile), fontSize), fontFile_(fontFile) {}

std::shared_ptr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto label = std::make_shared<LabelBMFont>(text, fontFile, fontSize);
    label->rasterise();
    return label;
}

}  // namespace fw
