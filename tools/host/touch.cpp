// A tap on a named node as a player makes it: the finger goes down where the node is drawn, and
// whatever the touch dispatch gives it to is what the player pressed. When that is another panel
// (one that covers the node), the tap is refused, so a script never reports a press no player
// could make. A drag from a named node or tile is refused the same way when its press would go
// to another node.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "host/host.h"
#include "testing/layout_check.h"

namespace host {
namespace {

// Whether `inner` is `outer` or lies inside it.
bool within(const engine::Node* inner, const engine::Node* outer) {
    for (const engine::Node* p = inner; p; p = p->getParent())
        if (p == outer) return true;
    return false;
}

std::string nameOf(const engine::Node* n) {
    return n->getName().empty() ? harness::Harness::className(n) : n->getName();
}

// The panel a node belongs to: its ancestor on the game's overlay layer, when it has one.
const engine::Node* panelOf(const engine::Node* n) {
    const engine::Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    for (const engine::Node* p = n; p && overlay; p = p->getParent())
        if (p->getParent() == overlay) return p;
    return nullptr;
}

// Whether a node holding the touch passes it to the target: the target itself or a node inside
// it (a name plate on a button), a menu whose selected item is the target's, or a node around the
// target that takes its children's touches (a list and its cells, a panel and its pictures).
bool reaches(const engine::Node* holder, const engine::Node* target) {
    if (within(holder, target)) return true;
    if (!within(target, holder)) return false;
    if (const auto* menu = dynamic_cast<const engine::Menu*>(holder)) {
        const engine::MenuItem* item = menu->getSelectedItem();
        return item && (within(item, target) || within(target, item));
    }
    return true;
}

// The close buttons of the game's panels go by several names (btnCross, btnClose,
// btnChallengeClose, the item of menuCross) or by none; all of them show a cross or close picture.
// A prompt without a cross has its way out in words (the rate prompt's btnMaybeLater).
// The node a finger aims at: the button, or the picture a drag-tolerant button shows (whose own
// rectangle is not where it is drawn); null when `n` is no close button.
const engine::Node* closeTarget(const engine::Node* n) {
    const bool item = dynamic_cast<const engine::MenuItem*>(n) != nullptr;
    if (!item && harness::Harness::className(n) != "ScrollableButton") return nullptr;
    auto closePicture = [](const engine::Node* picture) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(picture);
        if (!sprite || !sprite->getTexture()) return false;
        std::string file = sprite->getTexture()->getPath();
        file = file.substr(file.find_last_of('/') + 1);
        return file.find("cross") != std::string::npos || file.find("close") != std::string::npos;
    };
    const std::string& name = n->getName();
    const bool named = name == "btnCross" || name == "btnClose" || name == "btnChallengeClose" ||
                       name == "btnMaybeLater" ||
                       (n->getParent() && n->getParent()->getName() == "menuCross");
    if (item)
        return named || closePicture(n) || (!n->getChildren().empty() && closePicture(n->getChildren()[0]))
                   ? n
                   : nullptr;
    for (const engine::Node* child : n->getChildren())
        if (child->isVisible() && (closePicture(child) || child->getName() == "btnCross")) return child;
    return named ? n : nullptr;
}

void collectShown(engine::Node* n, std::vector<engine::Node*>& out) {
    if (!n->isVisible()) return;
    out.push_back(n);
    for (engine::Node* child : n->getChildren())
        collectShown(child, out);
}

}  // namespace

std::string closeTopPanel(harness::Harness& h, std::string& closed) {
    engine::Node* top = layout::topNode();
    engine::Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    if (!top || top == overlay) return "no panel is open";
    // The panel drawn last inside it (one opened over another) is searched first; then the rest of
    // the HUD, where a panel may keep its cross above itself (the inventory's).
    std::vector<engine::Node*> shown, around;
    collectShown(top, shown);
    collectShown(overlay, around);
    std::vector<engine::Node*> order(shown.rbegin(), shown.rend());
    for (auto it = around.rbegin(); it != around.rend(); ++it)
        if (!within(*it, top)) order.push_back(*it);
    for (auto it = order.begin(); it != order.end(); ++it) {
        const engine::Node* aim = closeTarget(*it);
        if (!aim) continue;
        const engine::Vec2 centre = harness::Harness::centreOf(aim);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        if (centre.x < 0 || centre.y < 0 || centre.x >= win.width || centre.y >= win.height) continue;
        const engine::Node* menu = (*it)->getParent();
        closed = !aim->getName().empty()                  ? aim->getName()
                 : menu && menu->getName() == "menuCross" ? "the item of menuCross"
                                                          : nameOf(*it);
        closed += " of " + nameOf(top);
        return tapOn(h, centre, *it, "the close button " + closed);
    }
    return nameOf(top) + " has no close button on screen";
}

std::string pressOn(harness::Harness& h, engine::Vec2 p, const engine::Node* target, const std::string& what,
                    const engine::Node* besides) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    h.press(p);
    const std::vector<engine::Node*> holders = dispatcher->nodesHoldingTouch(0);
    const engine::Node* taker = nullptr;
    bool reached = false;
    for (const engine::Node* holder : holders) {
        if (reaches(holder, target) && !(besides && within(holder, besides)))
            reached = true;
        else if (!taker)
            taker = holder;
    }
    // Nothing at all may take it (a picture no one listens to): that is a press on it too.
    if (reached || !taker) return "";
    // The finger is taken back: what covers the node gets no press from a refused command.
    h.cancel(p);
    h.frame();
    std::ostringstream o;
    o << what << " is covered: a touch at (" << std::lround(p.x) << ", " << std::lround(p.y) << ") goes to "
      << nameOf(taker);
    const engine::Node* panel = panelOf(taker);
    if (panel && panel != taker) o << " of " << nameOf(panel);
    o << " (close it first, or tap X Y / drag for a plain touch)";
    return o.str();
}

std::string tapOn(harness::Harness& h, engine::Vec2 p, const engine::Node* target, const std::string& what,
                  const engine::Node* besides) {
    if (std::string why = pressOn(h, p, target, what, besides); !why.empty()) return why;
    h.frame();
    h.release(p);
    h.frame();
    return "";
}

std::string dragOn(harness::Harness& h, engine::Vec2 a, engine::Vec2 b, double seconds,
                   const engine::Node* target, const std::string& what, const engine::Node* besides) {
    if (std::string why = pressOn(h, a, target, what, besides); !why.empty()) return why;
    // The rest of the finger's way as a plain drag makes it, frame by frame.
    const double step = engine::Director::getInstance()->getAnimationInterval();
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / step)));
    for (int i = 1; i <= steps; ++i) {
        h.frame();
        h.move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    h.release(b);
    h.frame();
    return "";
}

}  // namespace host
