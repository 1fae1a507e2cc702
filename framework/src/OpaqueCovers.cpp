#include "fw/OpaqueCovers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

#include "fw/ClippingNode.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "fw/ScrollView.h"
#include "fw/Sprite.h"
#include "fw/Texture.h"
#include "fw/TransitionScene.h"

namespace fw {
namespace {

// Nodes whose visit cuts what their subtree draws (a sprite in them covers only part of itself).
bool clipsItsSubtree(const Node& node) {
    return dynamic_cast<const ClippingNode*>(&node) != nullptr ||
           dynamic_cast<const ClippingRectangleNode*>(&node) != nullptr ||
           dynamic_cast<const ScrollView*>(&node) != nullptr;
}

// Whether every pixel of the region has full alpha, as far as is known without reading the
// image again (see Texture::regionOpacity): a region not known yet covers nothing.
bool regionIsOpaque(const Texture& texture, const Rect& r) {
    const auto x = static_cast<int>(r.origin.x), y = static_cast<int>(r.origin.y);
    const auto w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    // Whole pixels inside the image only: a region sampled beyond its pixels may show through.
    if (static_cast<float>(x) != r.origin.x || static_cast<float>(y) != r.origin.y ||
        static_cast<float>(w) != r.size.width || static_cast<float>(h) != r.size.height || x < 0 || y < 0 || w <= 0 ||
        h <= 0 || x + w > texture.pixelsWide() || y + h > texture.pixelsHigh()) {
        return false;
    }
    return texture.regionOpacity(x, y, w, h).value_or(false);
}

// The parts of `area` (world points) not yet under a cover.
class Uncovered {
public:
    explicit Uncovered(const Rect& area) { parts_.push_back(area); }
    bool empty() const { return parts_.empty(); }
    bool meets(const Rect& r) const {
        return std::any_of(parts_.begin(), parts_.end(), [&](const Rect& p) { return overlaps(p, r); });
    }
    void cover(const Rect& c) {
        std::vector<Rect> left;
        for (const Rect& p : parts_) {
            if (!overlaps(p, c)) {
                left.push_back(p);
                continue;
            }
            // What of p lies below, above, left and right of the cover.
            const float bottom = std::max(p.minY(), c.minY()), top = std::min(p.maxY(), c.maxY());
            if (c.minY() > p.minY()) left.emplace_back(p.minX(), p.minY(), p.size.width, c.minY() - p.minY());
            if (c.maxY() < p.maxY()) left.emplace_back(p.minX(), c.maxY(), p.size.width, p.maxY() - c.maxY());
            if (c.minX() > p.minX()) left.emplace_back(p.minX(), bottom, c.minX() - p.minX(), top - bottom);
            if (c.maxX() < p.maxX()) left.emplace_back(c.maxX(), bottom, p.maxX() - c.maxX(), top - bottom);
        }
        parts_ = std::move(left);
    }

private:
    static bool overlaps(const Rect& a, const Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }
    std::vector<Rect> parts_;
};

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    const float bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
    if (!(left < right && bottom < top)) return std::nullopt;
    return Rect(left, bottom, right - left, top - bottom);
}

// Where a node lets its subtree show (world points, the node drawn through `world`): a clipping
// node's stencil where it draws (not inverted), a clipping rectangle's region; anywhere for others.
DrawExtent clipExtentOf(const Node& node, const AffineTransform& world) {
    if (const auto* clip = dynamic_cast<const ClippingNode*>(&node)) {
        if (clip->isInverted()) return DrawExtent::anywhere();
        if (!clip->stencil() || !clip->stencil()->isVisible()) return DrawExtent::nothing();
        return clip->stencil()->subtreeExtent().through(world.after(clip->stencil()->nodeToParentTransform()));
    }
    if (const auto* clip = dynamic_cast<const ClippingRectangleNode*>(&node)) {
        return DrawExtent::of(clip->clippingRegion()).through(world);
    }
    return DrawExtent::anywhere();
}

float marginPoints() { return OpaqueCovers::kMarginPixels / Director::shared().contentScaleFactor(); }

// Takes away from `uncovered` what `node`'s subtree covers, the subtree drawn through `toWorld`.
void coverWithSubtree(Node& node, const AffineTransform& parentToWorld, Uncovered& uncovered) {
    if (!node.isVisible() || uncovered.empty() || clipsItsSubtree(node) ||
        dynamic_cast<const TransitionScene*>(&node) != nullptr) {
        return;
    }
    const AffineTransform world = parentToWorld.after(node.nodeToParentTransform());
    const DrawExtent extent = node.subtreeExtent().through(world);
    if (extent.isNothing() || (!extent.isAnywhere() && !uncovered.meets(extent.rect()))) return;
    if (typeid(node) == typeid(Sprite)) {
        const DrawExtent cover = OpaqueCovers::coverOf(static_cast<const Sprite&>(node), world);
        if (!cover.isNothing() && !cover.isAnywhere()) uncovered.cover(cover.rect());
    }
    for (const auto& child : node.children()) coverWithSubtree(*child, world, uncovered);
}

}  // namespace

DrawExtent OpaqueCovers::coverOf(const Sprite& sprite, const AffineTransform& toWorld) {
    const std::shared_ptr<Texture>& texture = sprite.texture();
    const Rect region = sprite.textureRectInPixels();
    const Size size = sprite.textureRect().size;
    const bool upright = toWorld.b == 0.0f && toWorld.c == 0.0f && toWorld.a != 0.0f && toWorld.d != 0.0f;
    if (!texture || !upright || !sprite.isVisible() || sprite.blendMode() != BlendMode::Normal ||
        !(sprite.displayedOpacity() >= 1.0f) || size.width <= 0.0f || size.height <= 0.0f) {
        return DrawExtent::nothing();
    }
    const DrawExtent placed = DrawExtent::of(Rect({0.0f, 0.0f}, size)).through(toWorld);
    if (placed.isNothing() || placed.isAnywhere()) return DrawExtent::nothing();
    const float margin = marginPoints();
    const Rect r = placed.rect();
    if (r.size.width <= 2.0f * margin || r.size.height <= 2.0f * margin) return DrawExtent::nothing();
    if (!regionIsOpaque(*texture, region)) return DrawExtent::nothing();
    return DrawExtent::of({r.minX() + margin, r.minY() + margin, r.size.width - 2.0f * margin,
                           r.size.height - 2.0f * margin});
}

bool OpaqueCovers::hide(const Node& node, const DrawExtent& reach) {
    if (reach.isNothing()) return false;  // nothing to hide: other rules say whether it rests
    if (reach.isAnywhere()) return false;
    // The node's ancestors, the scene first.
    std::vector<Node*> chain;
    for (Node* n = const_cast<Node*>(&node); n != nullptr; n = n->parent()) chain.push_back(n);
    std::reverse(chain.begin(), chain.end());
    const std::shared_ptr<Scene> scene = Director::shared().runningScene();
    if (chain.front() != scene.get() || dynamic_cast<const TransitionScene*>(scene.get()) != nullptr) return false;
    std::vector<AffineTransform> worlds;
    AffineTransform world = AffineTransform::identity();
    for (Node* n : chain) {
        if (!n->isVisible()) return false;
        world = world.after(n->nodeToParentTransform());
        worlds.push_back(world);
    }
    const float margin = marginPoints();
    const auto grown = [margin](const Rect& r) {
        return Rect(r.minX() - margin, r.minY() - margin, r.size.width + 2.0f * margin, r.size.height + 2.0f * margin);
    };
    const DrawExtent reachInWorld = reach.through(worlds.back());
    if (reachInWorld.isAnywhere()) return false;
    // What of the reach can show at all: on the screen, and inside the clips around the node.
    std::optional<Rect> area = intersection(grown(reachInWorld.rect()), Rect({0.0f, 0.0f}, Director::shared().winSize()));
    for (std::size_t k = 0; k + 1 < chain.size() && area; ++k) {
        if (const DrawExtent clip = clipExtentOf(*chain[k], worlds[k]); !clip.isAnywhere()) {
            area = clip.isNothing() ? std::nullopt : intersection(*area, grown(clip.rect()));
        }
    }
    if (!area) return true;  // nothing of it can show
    Uncovered uncovered(*area);
    // From the node's parent up to the scene: what each draws after the node's branch. Inside a
    // node that clips its subtree nothing covers whole.
    std::size_t clipped = chain.size();
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        if (clipsItsSubtree(*chain[k])) {
            clipped = k;
            break;
        }
    }
    for (std::size_t k = std::min(clipped, chain.size() - 1); k-- > 0 && !uncovered.empty();) {
        Node& holder = *chain[k];
        const Node* branch = chain[k + 1];
        holder.sortAllChildren();
        const auto& children = holder.children();
        const auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == branch; });
        if (at == children.end()) return false;
        const AffineTransform& holderWorld = worlds[k];
        for (auto later = at + 1; later != children.end(); ++later) coverWithSubtree(**later, holderWorld, uncovered);
        // Children below 0 draw before their parent: the parent's own picture comes after them.
        if (branch->zOrder() < 0 && typeid(holder) == typeid(Sprite)) {
            const DrawExtent cover = coverOf(static_cast<const Sprite&>(holder), holderWorld);
            if (!cover.isNothing() && !cover.isAnywhere()) uncovered.cover(cover.rect());
        }
    }
    return uncovered.empty();
}

}  // namespace fw
