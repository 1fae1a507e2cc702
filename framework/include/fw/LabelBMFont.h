#pragma once
// A bitmap-font label. The bundle's bitmap fonts are not available, so this is a stand-in: the
// text is drawn as a TrueType Label whose font name is the font file's name without folder and
// extension ("fonts/score.fnt" -> "score"), which the renderer maps to one of its faces, at the
// size given (the size the bitmap font was drawn at, in points).
#include <memory>
#include <string>

#include "fw/Label.h"

namespace fw {

class LabelBMFont : public Label {
public:
    static constexpr float kDefaultFontSize = 24.0f;

    static std::shared_ptr<LabelBMFont> create(const std::string& text, const std::string& fontFile,
                                               float fontSize = kDefaultFontSize);
    LabelBMFont(const std::string& text, const std::string& fontFile, float fontSize);

    const std::string& fontFile() const { return fontFile_; }
    // The face name a font file stands for.
    static std::string faceNameForFile(const std::string& fontFile);

private:
    std::string fontFile_;
};

}  // namespace fw
