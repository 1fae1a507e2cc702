#pragma once
// An off-screen image drawn with Cairo paths, y down from the top-left, in points rendered at
// `scale` pixels per point. "Clockwise" arcs turn clockwise on screen (increasing angles with
// y down).
#include <cairo.h>

#include "CairoHandles.h"
#include "fw/VectorContext.h"

namespace render {

class CairoVectorContext final : public fw::VectorContext {
public:
    CairoVectorContext(fw::Size points, float scale);

    void moveTo(fw::Vec2 p) override;
    void lineTo(fw::Vec2 p) override;
    void curveTo(fw::Vec2 control1, fw::Vec2 control2, fw::Vec2 end) override;
    void arc(fw::Vec2 centre, float radius, float startRadians, float endRadians, bool clockwise) override;
    void closePath() override;
    void addEllipse(const fw::Rect& box) override;
    void addRoundedRect(const fw::Rect& box, float radius, unsigned cornerMask) override;
    void newPath() override;

    void fill(fw::Color4F color) override;
    void stroke(fw::Color4F color, float lineWidth) override;

    fw::PixelBuffer image() const override;

private:
    void setColor(fw::Color4F color);

    SurfacePtr surface_;
    ContextPtr cr_;
};

}  // namespace render
