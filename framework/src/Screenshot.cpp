#include "fw/Screenshot.h"

#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/RenderTexture.h"
#include "fw/Scene.h"
#include "platform/Log.h"

namespace fw {

PixelBuffer Screenshot::ofRunningScene() {
    Director& director = Director::shared();
    if (!director.runningScene()) return {};
    if (!hasRenderBackend()) {
        plat::logError("screenshot: no renderer installed");
        return {};
    }
    auto target = RenderTexture::create(director.winSize(), director.contentScaleFactor());
    target->begin();
    if (Canvas* canvas = target->canvas()) director.drawScene(*canvas);
    target->end();
    return target->image();
}

PixelBuffer Screenshot::ofNode(Node& node) {
    if (!hasRenderBackend()) {
        plat::logError("screenshot: no renderer installed");
        return {};
    }
    auto target = RenderTexture::create(node.contentSize(), Director::shared().contentScaleFactor());
    target->beginWithClear({0.0f, 0.0f, 0.0f, 0.0f});
    if (Canvas* canvas = target->canvas()) {
        // Visited under the inverse of its own transform, the node's content rectangle lands on the
        // picture's and any visit of its own (clipping...) still applies.
        node.visit(*canvas, node.nodeToParentTransform().inverted());
    }
    target->end();
    return target->image();
}

}  // namespace fw
