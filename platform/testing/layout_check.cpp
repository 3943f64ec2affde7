#include "testing/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "testing/harness.h"

namespace layout {
namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// A finger no script or test uses, so a probe never mixes with a player's touch.
constexpr int kProbeTouch = 97;
// Rounding of the transforms: edges this close count as inside.
constexpr float kSlack = 0.5f;
// Lists are probed cell by cell up to this many cells.
constexpr ssize_t kMaxCells = 60;

Rect windowRect() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return Rect(0, 0, win.width, win.height);
}

float area(const Rect& r) {
    return std::max(0.0f, r.size.width) * std::max(0.0f, r.size.height);
}

bool inside(const Rect& r, const Rect& frame) {
    return r.getMinX() >= frame.getMinX() - kSlack && r.getMaxX() <= frame.getMaxX() + kSlack &&
           r.getMinY() >= frame.getMinY() - kSlack && r.getMaxY() <= frame.getMaxY() + kSlack;
}

// The common part; an empty rectangle (no area) when they do not overlap.
Rect intersection(const Rect& a, const Rect& b) {
    const float x1 = std::max(a.getMinX(), b.getMinX()), y1 = std::max(a.getMinY(), b.getMinY());
    const float x2 = std::min(a.getMaxX(), b.getMaxX()), y2 = std::min(a.getMaxY(), b.getMaxY());
    if (x2 <= x1 || y2 <= y1) return Rect(x1, y1, 0, 0);
    return Rect(x1, y1, x2 - x1, y2 - y1);
}

Rect bounds(const Rect& a, const Rect& b) {
    const float x1 = std::min(a.getMinX(), b.getMinX()), y1 = std::min(a.getMinY(), b.getMinY());
    return Rect(x1, y1, std::max(a.getMaxX(), b.getMaxX()) - x1, std::max(a.getMaxY(), b.getMaxY()) - y1);
}

std::string nameOf(const Node* n) {
    if (!n->getName().empty()) return n->getName();
    if (const auto* label = dynamic_cast<const engine::Label*>(n)) {
        std::string text = label->getString();
        for (char& c : text)
            if (c == '\n') c = ' ';
        if (text.size() > 32) text = text.substr(0, 29) + "...";
        return "\"" + text + "\"";
    }
    return harness::Harness::className(n);
}

bool isButton(const Node* n) {
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(n)) {
        const auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
        return item->isEnabled() && (!menu || menu->isEnabled());
    }
    return n->getTypeName() == "ScrollableButton";
}

// The part a touch lands on: a drag-tolerant button answers on its picture, which stands
// centred on the button's origin whatever size the button is given.
Rect buttonRect(const Node* n) {
    if (n->getTypeName() == "ScrollableButton")
        for (const Node* child : n->getChildren())
            if (dynamic_cast<const engine::Sprite*>(child)) return worldRect(child);
    return worldRect(n);
}

// What clips a node on its way up to `top`: clipping nodes and scrolling views.
Rect clipOf(const Node* n, const Node* top, Rect r) {
    for (const Node* p = n->getParent(); p; p = p->getParent()) {
        if (const auto* sv = dynamic_cast<const engine::ScrollView*>(p); sv && sv->isClippingToBounds())
            r = intersection(r, sv->getViewRect());
        if (const auto* clip = dynamic_cast<const engine::ClippingNode*>(p);
            clip && clip->isClippingEnabled() && !clip->isInverted())
            r = intersection(r, clip->getClippingRectInWorld());
        if (p == top) break;
    }
    return r;
}

engine::ScrollView* scrollViewOf(const Node* n, const Node* top) {
    for (Node* p = n->getParent(); p; p = p->getParent()) {
        if (auto* sv = dynamic_cast<engine::ScrollView*>(p)) return sv;
        if (p == top) break;
    }
    return nullptr;
}

bool hasAncestorOfType(const Node* n, const Node* top, bool (*test)(const Node*)) {
    for (const Node* p = n->getParent(); p; p = p->getParent()) {
        if (test(p)) return true;
        if (p == top) break;
    }
    return false;
}

// The text as laid out in its box, by the label's alignment, in window points.
Rect textRect(const engine::Label* label) {
    const auto& lines = label->getLines();
    size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, engine::utf8Length(line));
    const float w = static_cast<float>(widest) * label->getCharacterAdvance();
    const float h = static_cast<float>(lines.size()) * label->getLineHeight();
    const engine::Size box = label->getContentSize();
    const float fx = label->getHorizontalAlignment() == engine::TextHAlignment::Left     ? 0.0f
                     : label->getHorizontalAlignment() == engine::TextHAlignment::Center ? 0.5f
                                                                                         : 1.0f;
    float y = box.height - h;
    if (label->getVerticalAlignment() == engine::TextVAlignment::Center) y = (box.height - h) / 2;
    if (label->getVerticalAlignment() == engine::TextVAlignment::Bottom) y = 0;
    // The glyphs leave the line's leading free above and below them.
    const float leading = (label->getLineHeight() - label->getTTFConfig().fontSize) / 2;
    return label->getNodeToWorldTransform().applyRect(
        Rect((box.width - w) * fx, y + leading, w, std::max(0.0f, h - 2 * leading)));
}

class Checker {
  public:
    // `cover`: a panel opened over `top` as its child; its subtree is checked on its own, and a
    // touch it takes from a button of `top` below it is a cover meant to be there.
    Checker(Node* top, const Rules& rules, Node* cover = nullptr)
        : top_(top), rules_(rules), window_(windowRect()), cover_(cover) {}

    std::vector<std::string> run() {
        std::vector<Node*> buttons, labels;
        std::vector<engine::TableView*> tables;
        collect(top_, buttons, labels, tables, true);
        for (Node* b : buttons)
            checkButton(b);
        for (engine::TableView* table : tables)
            checkTable(table);
        for (Node* l : labels)
            checkLabel(static_cast<engine::Label*>(l));
        return lines_;
    }

  private:
    void report(const std::string& line) {
        if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
    }

    bool excepted(const Node* n) const {
        if (!rules_.exception) return false;
        for (const Node* p = n; p; p = p->getParent()) {
            if (!rules_.exception(p).empty()) return true;
            if (p == top_) break;
        }
        return false;
    }

    // Buttons and labels outside table views, and the table views, in draw order.
    void collect(Node* n, std::vector<Node*>& buttons, std::vector<Node*>& labels,
                 std::vector<engine::TableView*>& tables, bool isTop) {
        if (!n->isVisible() || n == cover_) return;
        if (!isTop && excepted(n)) return;
        if (auto* table = dynamic_cast<engine::TableView*>(n)) {
            tables.push_back(table);
            return;
        }
        if (isButton(n)) buttons.push_back(n);
        if (auto* label = dynamic_cast<engine::Label*>(n)) {
            std::string text = label->getString();
            text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
                       text.end());
            if (!text.empty() && label->getDisplayedOpacity() > 0) labels.push_back(n);
        }
        for (Node* child : n->getChildren())
            collect(child, buttons, labels, tables, false);
    }

    // The part of the view where the list shows its content (a list shorter than its view
    // shows nothing in the rest) must lie inside the window.
    void checkView(const engine::ScrollView* sv) {
        const Rect view = sv->getViewRect();
        Rect shown = sv->getContainer() ? intersection(view, worldRect(sv->getContainer())) : view;
        // A list's rows fill only part of its view when they are fewer or smaller than it.
        if (const auto* table = dynamic_cast<const engine::TableView*>(sv)) {
            std::optional<Rect> cells;
            for (ssize_t idx = 0; idx < table->numberOfCells(); ++idx)
                if (const engine::TableViewCell* cell = table->cellAtIndex(idx)) {
                    // A cell without a size of its own shows what its children cover.
                    const engine::Size own = cell->getContentSize();
                    std::optional<Rect> slot;
                    if (own.width > 0 && own.height > 0) slot = worldRect(cell);
                    for (const Node* child :
                         own.width > 0 && own.height > 0 ? std::vector<Node*>{} : cell->getChildren()) {
                        const Rect r =
                            child->getTypeName() == "ScrollableButton" ? buttonRect(child) : worldRect(child);
                        if (child->isVisible() && area(r) > 0) slot = slot ? bounds(*slot, r) : r;
                    }
                    if (slot) cells = cells ? bounds(*cells, *slot) : *slot;
                }
            if (cells) shown = intersection(view, *cells);
        }
        if (area(shown) > 0 && !inside(shown, window_))
            report(nameOf(sv) + " view " + describeRect(shown) + " outside the window");
    }

    void checkButton(Node* b) {
        engine::ScrollView* sv = scrollViewOf(b, top_);
        if (!sv) {
            const Rect r = buttonRect(b);
            if (!inside(r, window_))
                report(nameOf(b) + " " + describeRect(r) +
                       (area(intersection(r, window_)) > 0 ? " partly outside the window"
                                                           : " outside the window"));
            probe(b, clipOf(b, top_, intersection(r, window_)));
            return;
        }
        checkView(sv);
        const Vec2 saved = sv->getContentOffset();
        bringIntoView(sv, b);
        const Rect r = buttonRect(b);
        const Rect view = sv->getViewRect();
        if (!inside(r, view))
            report(nameOf(b) + " " + describeRect(r) + " does not fit in its list's view " +
                   describeRect(view));
        else if (!inside(r, window_))
            report(
                nameOf(b) + " " + describeRect(r) +
                (area(intersection(r, window_)) > 0 ? " partly outside the window" : " outside the window"));
        probe(b, clipOf(b, top_, intersection(r, window_)));
        sv->setContentOffset(saved);
    }

    // Scrolls the least distance that puts the button inside the view, as the limits allow.
    static void bringIntoView(engine::ScrollView* sv, const Node* b) {
        const Rect r = buttonRect(b), view = sv->getViewRect();
        auto shift = [](float lo, float hi, float vlo, float vhi) {
            if (hi - lo > vhi - vlo || lo < vlo) return vlo - lo;
            if (hi > vhi) return vhi - hi;
            return 0.0f;
        };
        float dx = shift(r.getMinX(), r.getMaxX(), view.getMinX(), view.getMaxX());
        float dy = shift(r.getMinY(), r.getMaxY(), view.getMinY(), view.getMaxY());
        const auto dir = sv->getDirection();
        if (dir == engine::ScrollView::Direction::Vertical || dir == engine::ScrollView::Direction::None)
            dx = 0;
        if (dir == engine::ScrollView::Direction::Horizontal || dir == engine::ScrollView::Direction::None)
            dy = 0;
        if (dx == 0 && dy == 0) return;
        // World points to the view's own points (the view may be scaled).
        const engine::Affine toWorld = sv->getNodeToWorldTransform();
        const float sx = std::fabs(toWorld.a) > 0 ? toWorld.a : 1,
                    sy = std::fabs(toWorld.d) > 0 ? toWorld.d : 1;
        const Vec2 offset = sv->getContentOffset();
        sv->setContentOffset(sv->clampOffset(Vec2(offset.x + dx / sx, offset.y + dy / sy)));
    }

    // Every cell of a list, scrolled to in turn: its buttons and labels as for the rest.
    void checkTable(engine::TableView* table) {
        if (!table->isVisibleInTree()) return;
        checkView(table);
        const Vec2 saved = table->getContentOffset();
        const ssize_t count = std::min(table->numberOfCells(), kMaxCells);
        for (ssize_t idx = 0; idx < count; ++idx) {
            if (!table->cellAtIndex(idx)) table->setContentOffset(table->offsetForCell(idx));
            engine::TableViewCell* cell = table->cellAtIndex(idx);
            if (!cell) {
                report(nameOf(table) + " cell " + std::to_string(idx) + " cannot be scrolled on screen");
                continue;
            }
            std::vector<Node*> buttons, labels;
            std::vector<engine::TableView*> inner;
            collect(cell, buttons, labels, inner, true);
            // Scrolling to one button must not free another of the same cell.
            for (Node* b : buttons)
                b->retain();
            for (Node* b : buttons) {
                if (b->getParent()) checkButton(b);
                b->release();
            }
            // The row's texts, read with the row scrolled to the start of the view.
            table->setContentOffset(table->clampOffset(table->offsetForCell(idx)));
            if (table->cellAtIndex(idx) == cell)
                for (Node* l : labels)
                    checkListLabel(table, static_cast<engine::Label*>(l));
        }
        table->setContentOffset(saved);
    }

    // A real touch at the centre of the on-screen part, cancelled at once.
    void probe(Node* b, const Rect& onScreen) {
        if (area(onScreen) <= 0) return;
        const Vec2 at(onScreen.getMidX(), onScreen.getMidY());
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->touchBegan(kProbeTouch, at);
        bool reached = false;
        std::string takenBy;
        if (auto* item = dynamic_cast<engine::MenuItem*>(b)) reached = item->isSelected();
        for (Node* holder : dispatcher->nodesHoldingTouch(kProbeTouch)) {
            // What stands on the button (a name field on its plate) answers for it; a panel
            // opened over it covers it on purpose.
            for (const Node* p = holder; p; p = p->getParent())
                if (p == b || (cover_ && p == cover_)) reached = true;
            if (takenBy.empty()) takenBy = nameOf(holder);
        }
        dispatcher->touchCancelled(kProbeTouch, at);
        if (reached) return;
        std::ostringstream o;
        o << nameOf(b) << " " << describeRect(buttonRect(b)) << " not reached by a touch at ("
          << std::lround(at.x) << "," << std::lround(at.y) << ")";
        if (!takenBy.empty()) o << ", taken by " << takenBy;
        report(o.str());
    }

    // A text of a list's row stays inside the list's view (where the row's own size allows it)
    // and inside the window.
    void checkListLabel(const engine::TableView* table, const engine::Label* label) {
        const Rect text = textRect(label);
        const Rect view = table->getViewRect();
        const engine::TableViewCell* cell = nullptr;
        for (const Node* p = label->getParent(); p && !cell; p = p->getParent())
            cell = dynamic_cast<const engine::TableViewCell*>(p);
        const Rect row = cell ? worldRect(cell) : view;
        // A row taller or wider than the view cannot show all of itself at once.
        if (area(row) > 0 && !inside(row, view) &&
            (row.size.width > view.size.width + kSlack || row.size.height > view.size.height + kSlack))
            return;
        if (!inside(text, view))
            report(nameOf(label) + " text " + describeRect(text) + " outside its list's view " +
                   describeRect(view));
        else if (!inside(text, window_))
            report(nameOf(label) + " text " + describeRect(text) + " outside the window");
    }

    void checkLabel(engine::Label* label) {
        // Text in a scrolling list comes and goes with its rows.
        if (hasAncestorOfType(label, top_, [](const Node* p) {
                return dynamic_cast<const engine::ScrollView*>(p) != nullptr;
            }))
            return;
        const Rect text = textRect(label);
        if (area(clipOf(label, top_, text)) <= 0 && area(intersection(text, window_)) > 0) return;
        const std::optional<Rect> frame =
            rules_.frameOf ? rules_.frameOf(label, top_) : defaultFrame(label, top_);
        // A page waiting off screen to slide in shows nothing yet.
        if (frame && area(intersection(*frame, window_)) <= 0) return;
        if (!inside(text, window_)) {
            report(nameOf(label) + " text " + describeRect(text) + " outside the window");
            return;
        }
        if (frame && !inside(text, *frame))
            report(nameOf(label) + " text " + describeRect(text) + " outside its page " +
                   describeRect(*frame));
    }

    Node* top_;
    const Rules& rules_;
    Rect window_;
    Node* cover_;
    std::vector<std::string> lines_;
};

}  // namespace

Rect worldRect(const Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
}

std::string describeRect(const Rect& r) {
    std::ostringstream o;
    o << "[" << std::lround(r.getMinX()) << "," << std::lround(r.getMinY()) << "]-["
      << std::lround(r.getMaxX()) << "," << std::lround(r.getMaxY()) << "]";
    return o.str();
}

std::optional<Rect> defaultFrame(const Node* label, const Node* top) {
    const float quarter = area(windowRect()) / 4;
    for (const Node* p = label->getParent(); p && p != top; p = p->getParent())
        if (dynamic_cast<const engine::Sprite*>(p) && area(worldRect(p)) >= quarter) return worldRect(p);
    // A text whose glyphs stand on the panel's background (their middle on it) must keep to it;
    // one beside the background (a counter in the window's corner) stands on the dimmed screen.
    const Rect own = dynamic_cast<const engine::Label*>(label)
                         ? textRect(static_cast<const engine::Label*>(label))
                         : worldRect(label);
    const Vec2 middle(own.getMidX(), own.getMidY());
    std::optional<Rect> best;
    for (const Node* child : top->getChildren()) {
        if (!child->isVisible() || !dynamic_cast<const engine::Sprite*>(child)) continue;
        const Rect r = worldRect(child);
        if (area(r) >= quarter && r.containsPoint(middle) && (!best || area(r) > area(*best))) best = r;
    }
    return best;
}

// A panel that keeps the touches on it from what lies below.
bool isModal(const Node* n) {
    for (engine::EventListener* l :
         engine::Director::getInstance()->getEventDispatcher()->listenersForNode(n))
        if (const auto* t = dynamic_cast<const engine::EventListenerTouchOneByOne*>(l);
            t && t->isSwallowTouches())
            return true;
    return false;
}

namespace {

// The chain from the overlay's panel on top to the innermost modal panel opened over it.
std::vector<Node*> panelChain() {
    Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    if (!overlay) return {};
    const Rect window = windowRect();
    Node* top = overlay;
    // Menus cover the window too, but hold only their buttons.
    for (Node* child : overlay->getChildren())
        if (child->isVisible() && area(worldRect(child)) > 0 && child->getTypeName() != "Menu" &&
            (isModal(child) || inside(window, worldRect(child))))
            top = child;
    std::vector<Node*> chain{top};
    // A modal panel opened over a panel as its child: the player faces the inner one.
    for (bool deeper = true; deeper && top != overlay;) {
        deeper = false;
        const auto& children = top->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Node* child = *it;
            if (!child->isVisible()) continue;
            if (isModal(child) && inside(window, worldRect(child))) {
                top = child;
                chain.push_back(top);
                deeper = true;
            }
            break;
        }
    }
    return chain;
}

}  // namespace

Node* topNode() {
    const std::vector<Node*> chain = panelChain();
    return chain.empty() ? nullptr : chain.back();
}

std::vector<std::string> checkScreen(const Rules& rules) {
    const std::vector<Node*> chain = panelChain();
    std::vector<std::string> lines;
    for (size_t i = 0; i < chain.size(); ++i) {
        Node* cover = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        for (const std::string& line : Checker(chain[i], rules, cover).run())
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> check(Node* top, const Rules& rules) {
    if (!top) return {};
    return Checker(top, rules).run();
}

}  // namespace layout
