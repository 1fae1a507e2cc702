/*
 * Label is a text node that renders its string into a texture through the render backend. Each
 * setter that changes the image re-renders at once, and draw re-renders when the director's
 * content scale has changed since the last render. The content size follows the rendered text, or
 * the box dimensions wherever they are positive. textRect places the text image inside the content
 * size by alignment, rounded to whole pixels. draw clips only when the text overruns a box.
 */
#include "fw/Label.h"

#include <algorithm>
#include <cmath>

#include "fw/Canvas.h"
#include "fw/Director.h"
#include "platform/Log.h"

namespace fw {
namespace {

// The warning is issued once per process, not once per label, using a function-local flag.
void reportNoRenderer() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    plat::logWarning("labels: no renderer installed; text labels stay empty");
}

}  // namespace

Label::Label(std::string text, std::string fontName, float fontSize)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
}

// The constructor does not render; each factory renders once, after all fields are set.
std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto label = std::make_shared<Label>(text, fontName, fontSize);
    label->rasterise();
    return label;
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                                     Size dimensions, TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    auto label = std::make_shared<Label>(text, fontName, fontSize);
    // The fields are set directly rather than through the setters, so rasterise runs once instead
    // of once per field.
    label->dimensions_ = dimensions;
    label->alignment_ = alignment;
    label->verticalAlignment_ = verticalAlignment;
    label->rasterise();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rasterise();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    rasterise();
}

void Label::setFontSize(float fontSize) {
    // The comparison is exact, so any change in size, however small, re-renders.
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    rasterise();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    rasterise();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    rasterise();
}

void Label::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == verticalAlignment_) return;
    verticalAlignment_ = alignment;  // placement only: the text image stays
}

// The scale is recorded so that draw can detect a change. texture_ is cleared first so that a
// missing backend, empty text or an empty render leaves no stale image behind.
void Label::rasterise() {
    const float scale = Director::shared().contentScaleFactor();
    renderedScale_ = scale;
    texture_.reset();
    if (!hasRenderBackend()) {
        reportNoRenderer();
    } else if (!text_.empty()) {
        TextRequest request;
        request.text = text_;
        request.fontName = fontName_;
        request.fontSize = fontSize_;
        request.scale = scale;
        // A negative box width is clamped to zero before it reaches the backend.
        request.boxWidth = std::max(0.0f, dimensions_.width);
        request.alignment = alignment_;
        PixelBuffer pixels = renderBackend().renderText(request);
        // An empty pixel buffer leaves texture_ null, so the text size below becomes zero.
        if (!pixels.empty()) texture_ = Texture::create(std::move(pixels), scale);
    }
    const Size textSize = texture_ ? texture_->contentSize() : Size();
    // With a box, any non-positive dimension falls back to the text's own size. For example,
    // dimensions 200×0 with text 120×30 give a content size of 200×30.
    if (!hasBox()) {
        setContentSize(textSize);
    } else {
        setContentSize({dimensions_.width > 0.0f ? dimensions_.width : textSize.width,
                        dimensions_.height > 0.0f ? dimensions_.height : textSize.height});
    }
}

// Example: a box 200×30 holding text 121×24, centred horizontally and aligned to the top. x is
// 39.5 and y is 6. At scale 2 this stays 39.5 (79 pixels); at scale 1 x rounds to 40. When the
// text is larger than the box, x or y goes negative.
Rect Label::textRect() const {
    const Size text = texture_ ? texture_->contentSize() : Size();
    const Size box = contentSize();
    float x = 0.0f;
    if (alignment_ == TextAlignment::Center) x = (box.width - text.width) / 2.0f;
    if (alignment_ == TextAlignment::Right) x = box.width - text.width;
    // y is counted from the bottom, so top alignment puts the text's lower edge at box height
    // minus text height.
    float y = box.height - text.height;  // top
    if (verticalAlignment_ == VerticalTextAlignment::Center) y = (box.height - text.height) / 2.0f;
    if (verticalAlignment_ == VerticalTextAlignment::Bottom) y = 0.0f;
    // Pixel-aligned placement keeps glyph edges crisp.
    const float scale = texture_ ? texture_->contentScale() : 1.0f;
    return {std::round(x * scale) / scale, std::round(y * scale) / scale, text.width, text.height};
}

void Label::draw(Canvas& canvas, const AffineTransform&) {
    // Re-rendering here can change the content size in the middle of a visit.
    if (renderedScale_ != Director::shared().contentScaleFactor()) rasterise();
    if (!texture_) return;
    const Color3B color = displayedColor();
    const Color4F tint{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, displayedOpacity()};
    // A fully transparent label draws nothing and sets no clip.
    if (tint.a <= 0.0f) return;
    const Rect where = textRect();
    const Size box = contentSize();
    // Without a box the content size equals the text size, so only a boxed label can overrun its
    // bounds.
    const bool overflows = hasBox() && (where.minX() < 0.0f || where.minY() < 0.0f || where.maxX() > box.width ||
                                        where.maxY() > box.height);
    if (overflows) {
        canvas.save();
        canvas.clipRect(Rect({0.0f, 0.0f}, box));
    }
    // The source rectangle is the whole texture in pixels; the destination rectangle, where, is in
    // points.
    const Rect source{0.0f, 0.0f, static_cast<float>(texture_->pixelsWide()), static_cast<float>(texture_->pixelsHigh())};
    canvas.drawTexture(*texture_, source, where, tint, false, false, BlendMode::Normal);
    if (overflows) canvas.restore();
}

}  // namespace fw
