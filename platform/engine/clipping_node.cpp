/*
 * Works out one clip rectangle and uses it both ways: carried out to the world, or tested against
 * a world point brought into the node's space. The queries and the description all go through
 * getClippingRegion, which asks the stencil anew each time.
 */
#include "engine/clipping_node.h"

#include <cstdio>

namespace engine {

ClippingNode* ClippingNode::create() {
    return createWith<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = create();
    c->setStencil(stencil);
    return c;
}

ClippingNode* ClippingNode::create(const Rect& clippingRegion) {
    auto* c = create();
    c->setClippingRegion(clippingRegion);
    return c;
}

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, in case that release would free the new one
    // too. Null just drops the stencil, and the stored region counts again.
    if (stencil) stencil->retain();
    if (stencil_) stencil_->release();
    stencil_ = stencil;
}

void ClippingNode::setClippingRegion(const Rect& region) {
    region_ = region;
}

Rect ClippingNode::getClippingRegion() const {
    return stencil_ ? stencil_->getBoundingBox() : region_;
}

Rect ClippingNode::getClippingRectInWorld() const {
    return getNodeToWorldTransform().applyRect(getClippingRegion());
}

bool ClippingNode::isPointInsideClip(const Vec2& world) const {
    if (!enabled_) return true;
    // Through the node's space, so a rotated clip tests its real outline.
    bool inside = getClippingRegion().containsPoint(convertToNodeSpace(world));
    // Inverting flips the answer: a point inside gives false, one outside true.
    return inside != inverted_;
}

std::string ClippingNode::describe() const {
    Rect r = getClippingRegion();
    // A float under %g takes at most 12 characters, as in -1.23457e+38, so four of them fit.
    char buf[96];
    std::snprintf(buf, sizeof buf, "clip=(%g,%g,%g,%g)", static_cast<double>(r.origin.x),
                  static_cast<double>(r.origin.y), static_cast<double>(r.size.width),
                  static_cast<double>(r.size.height));
    std::string d = buf;
    if (inverted_) d += " inverted";
    if (!enabled_) d += " off";
    return d;
}

}  // namespace engine
