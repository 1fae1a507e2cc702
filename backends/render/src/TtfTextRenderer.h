#pragma once
// Text rasterised with SDL2_ttf: white premultiplied text on transparent, lines wrapped at the
// box width (when given) and aligned within the widest line. Open fonts are cached per face file
// and pixel size, each over its face file's bytes, read once. SDL2_ttf needs no video subsystem, so
// this works headless.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"
#include "render/FontFaces.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

class TtfTextRenderer {
public:
    explicit TtfTextRenderer(FontFaces faces);
    ~TtfTextRenderer();
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    // An empty buffer for empty text or when no font can be opened (logged).
    fw::PixelBuffer render(const fw::TextRequest& request);

private:
    TTF_Font* font(const std::string& file, int pixelSize);

    FontFaces faces_;
    bool initialised_ = false;
    // Each face file's bytes (none when it cannot be read), which its open fonts read: they
    // outlive the fonts, closed first.
    std::map<std::string, std::optional<std::string>> faceBytes_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace render
