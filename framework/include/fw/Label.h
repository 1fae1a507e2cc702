#pragma once
// A TrueType text label: the text rasterised by the renderer (fw::renderBackend().renderText) in
// white, tinted by the displayed colour and faded by the displayed opacity.
//
// Font names are the game's ("GothamBook", "Gotham-XLight"...); the renderer maps them to the faces
// it has. Sizes are in points; the text is rasterised at the director's content scale, so it is
// sharp on retina screens.
//
// Without dimensions the content size is the text's own size. With dimensions (width, height) the
// text wraps at the width, sits in the box by the horizontal and vertical alignments, and is cut
// off at the box's edges; a height of 0 takes the text's height.
//
// The text is rasterised again only when the text, font name, font size, dimensions, alignment or
// the director's content scale change, never per frame. Without an installed renderer the label
// stays empty (size 0) and says so once in the log.
#include <memory>
#include <string>

#include "fw/Node.h"
#include "fw/RenderBackend.h"
#include "fw/Texture.h"

namespace fw {

enum class VerticalTextAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize);
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                         Size dimensions, TextAlignment alignment,
                                         VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

    Label(std::string text, std::string fontName, float fontSize);

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& fontName);
    float fontSize() const { return fontSize_; }
    void setFontSize(float fontSize);
    // Width and height in points; (0, 0) = no box.
    Size dimensions() const { return dimensions_; }
    void setDimensions(Size dimensions);
    TextAlignment horizontalAlignment() const { return alignment_; }
    void setHorizontalAlignment(TextAlignment alignment);
    VerticalTextAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);

    // The rasterised text (nullptr while empty).
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) override;

protected:
    // Draws the text again and sets the content size.
    void rasterise();

private:
    bool hasBox() const { return dimensions_.width > 0.0f || dimensions_.height > 0.0f; }
    // Where the text image sits in the node (points, y up).
    Rect textRect() const;

    std::string text_;
    std::string fontName_;
    float fontSize_;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
    VerticalTextAlignment verticalAlignment_ = VerticalTextAlignment::Top;
    std::shared_ptr<Texture> texture_;
    float renderedScale_ = 0.0f;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace fw
