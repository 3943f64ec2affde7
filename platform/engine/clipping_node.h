// A node that shows its children only inside a rectangle. Nothing is drawn here, so the clip is
// recorded (for the scene dump and for hit tests) rather than applied.
//
// The rectangle lies in the node's own space, the space its children are placed in. A clipping
// node keeps a zero content size unless given one, so that space starts at its position and
// the anchor moves nothing: the game's (-w/2, -h/2, w, h) with anchor (0.5, 0.5) is a rectangle
// centred on the node. A stencil node stands in the same space, and its bounding box is the clip.
#pragma once

#include "engine/node.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    static ClippingNode* create(const Rect& clippingRegion);
    ClippingNode();
    ~ClippingNode() override;

    // The stencil is kept, not added as a child; its bounding box replaces the region.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setClippingRegion(const Rect& region);
    // The stencil's box when there is a stencil, else the region set.
    Rect getClippingRegion() const;
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }
    // Shows the children outside the rectangle instead.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The clip in window space.
    Rect getClippingRectInWorld() const;
    // Whether a point in window space would be shown (always, with clipping off).
    bool isPointInsideClip(const Vec2& world) const;

    std::string getTypeName() const override { return "ClippingNode"; }
    std::string describe() const override;

  private:
    Node* stencil_ = nullptr;  // retained
    Rect region_;
    bool enabled_ = true;
    bool inverted_ = false;
};

}  // namespace engine
