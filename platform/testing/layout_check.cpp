#include "testing/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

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
// The share of a button or of a text's glyphs that a later picture may hide (a badge on a
// corner, a neighbour's rounded edge); a text loses a letter sooner than a button its face.
constexpr float kButtonCoverShare = 0.10f;
constexpr float kTextCoverShare = 0.05f;
// A picture at least this opaque hides what lies under it; a colour layer this opaque dims it.
constexpr uint8_t kOpaque = 128;
constexpr uint8_t kDimming = 64;
// A text may outgrow its fixed box by this much (window points) before it counts as cut.
constexpr float kBoxSlack = 1.0f;
// Glyphs of two texts may touch by this much (window points) across before one garbles the other.
constexpr float kGlyphSlack = 1.0f;
// Samples across each side of a rectangle tested for cover.
constexpr int kSamples = 16;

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

// The panel picture a node stands on: its nearest ancestor picture that covers a quarter of the
// window or more, else the largest such picture of `top` under the point.
std::optional<Rect> pictureUnder(const Node* n, const Node* top, const Vec2& middle) {
    const float quarter = area(windowRect()) / 4;
    for (const Node* p = n->getParent(); p && p != top; p = p->getParent())
        if (dynamic_cast<const engine::Sprite*>(p) && area(worldRect(p)) >= quarter) return worldRect(p);
    std::optional<Rect> best;
    for (const Node* child : top->getChildren()) {
        if (!child->isVisible() || !dynamic_cast<const engine::Sprite*>(child)) continue;
        const Rect r = worldRect(child);
        if (area(r) >= quarter && r.containsPoint(middle) && (!best || area(r) > area(*best))) best = r;
    }
    return best;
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

// Each line's glyphs, as laid out in the box, in window points: the part of a text a picture
// drawn over it can hide.
std::vector<Rect> inkRects(const engine::Label* label) {
    const auto& lines = label->getLines();
    const float lh = label->getLineHeight();
    const float h = static_cast<float>(lines.size()) * lh;
    const engine::Size box = label->getContentSize();
    const float fx = label->getHorizontalAlignment() == engine::TextHAlignment::Left     ? 0.0f
                     : label->getHorizontalAlignment() == engine::TextHAlignment::Center ? 0.5f
                                                                                         : 1.0f;
    float top = box.height;
    if (label->getVerticalAlignment() == engine::TextVAlignment::Center) top = (box.height + h) / 2;
    if (label->getVerticalAlignment() == engine::TextVAlignment::Bottom) top = h;
    const float leading = (lh - label->getTTFConfig().fontSize) / 2;
    const engine::Affine toWorld = label->getNodeToWorldTransform();
    std::vector<Rect> ink;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blanks leave no ink: each word of the line is a rectangle of its own.
        const std::string& line = lines[i];
        const float advance = label->getCharacterAdvance();
        const float lineLeft = (box.width - static_cast<float>(engine::utf8Length(line)) * advance) * fx;
        const float y = top - static_cast<float>(i + 1) * lh + leading;
        for (size_t from = line.find_first_not_of(' '); from != std::string::npos;) {
            const size_t to = std::min(line.find(' ', from), line.size());
            const float x = lineLeft + static_cast<float>(engine::utf8Length(line.substr(0, from))) * advance;
            const float w = static_cast<float>(engine::utf8Length(line.substr(from, to - from))) * advance;
            ink.push_back(toWorld.applyRect(Rect(x, y, w, std::max(0.0f, lh - 2 * leading))));
            from = line.find_first_not_of(' ', to);
        }
    }
    return ink;
}

// What is drawn, in draw order, from the running scene down: the pictures that hide what lies
// under them and the colour layers that dim it, each with its on-screen rectangle.
class DrawOrder {
  public:
    enum class Kind { Other, Picture, Dim };
    struct Drawn {
        Node* node;
        Kind kind;
        Rect rect;
        // A picture covering the whole window: a screen's backdrop.
        bool whole = false;
    };

    void refresh() {
        stale_ = false;
        drawn_.clear();
        index_.clear();
        if (Node* scene = engine::Director::getInstance()->getRunningScene()) walk(scene);
    }
    // A list scrolled: the rectangles are redone at the next question.
    void stale() { stale_ = true; }
    // The place of a node in the order; a node drawn since the last refresh (a list's new row)
    // refreshes it.
    std::optional<size_t> indexOf(const Node* n) {
        if (stale_) refresh();
        auto it = index_.find(n);
        if (it == index_.end()) {
            refresh();
            it = index_.find(n);
        }
        if (it == index_.end()) return std::nullopt;
        return it->second;
    }
    const std::vector<Drawn>& drawn() const { return drawn_; }

  private:
    void walk(Node* n) {
        if (!n->isVisible()) return;
        const auto& kids = n->getChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
            walk(kids[i]);
        add(n);
        for (; i < kids.size(); ++i)
            walk(kids[i]);
    }
    void add(Node* n) {
        Kind kind = Kind::Other;
        const Rect window = windowRect();
        Rect r;
        bool whole = false;
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
            sprite && sprite->getTexture() && n->getDisplayedOpacity() >= kOpaque) {
            r = intersection(clipOf(n, nullptr, worldRect(n)), window);
            if (area(r) > 0) kind = Kind::Picture;
            whole = inside(window, r);
        } else if (n->getTypeName() == "LayerColor" && n->getDisplayedOpacity() >= kDimming) {
            r = intersection(clipOf(n, nullptr, worldRect(n)), window);
            if (area(r) > 0) kind = Kind::Dim;
        }
        index_[n] = drawn_.size();
        drawn_.push_back({n, kind, r, whole});
    }

    std::vector<Drawn> drawn_;
    std::unordered_map<const Node*, size_t> index_;
    bool stale_ = false;
};

bool isAncestorOf(const Node* a, const Node* n) {
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (p == a) return true;
    return false;
}

// A picture named for the report: its own name, else its file and the nearest named node it
// belongs to.
std::string pictureName(const Node* n) {
    if (!n->getName().empty()) return n->getName();
    std::string file;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(n)) file = sprite->getFileName();
    if (const size_t slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
    if (file.empty()) file = "a picture";
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (!p->getName().empty()) return file + " of " + p->getName();
    return file;
}

struct Cover {
    float share = 0;
    const Node* by = nullptr;
};

// Which later pictures count as hiding an element.
struct CoverRule {
    // A panel opened over the element on purpose: its pictures hide nothing by mistake.
    const Node* panel = nullptr;
    // A backdrop of the whole window hides nothing the screen puts on it, but it does hide
    // what lies under that screen.
    bool wholeWindowHides = false;
    // A picture that stays inside a button (an icon, a lock, a badge) is part of its face.
    bool insideHides = true;
    // Only another button's pictures hide a button: what else stands on it (its icon, its lock,
    // its card's art) is its face, and a touch there still reaches it.
    bool onButton = false;
};

// The button a node is part of, itself included; null for none.
const Node* buttonOf(const Node* n) {
    for (const Node* p = n; p; p = p->getParent())
        if (isButton(p)) return p;
    return nullptr;
}

// How much of the rectangles later pictures hide, the element's ancestors (what it stands on)
// and its own parts (a button's face and icon) left out.
Cover coverOf(DrawOrder& order, const Node* element, const std::vector<Rect>& rects, const CoverRule& rule) {
    Cover cover;
    const std::optional<size_t> at = order.indexOf(element);
    if (!at) return cover;
    std::vector<const DrawOrder::Drawn*> over;
    std::optional<Rect> own;
    if (!rule.insideHides) own = worldRect(element);
    for (size_t i = *at + 1; i < order.drawn().size(); ++i) {
        const DrawOrder::Drawn& d = order.drawn()[i];
        if (d.kind != DrawOrder::Kind::Picture || isAncestorOf(d.node, element) ||
            isAncestorOf(element, d.node))
            continue;
        if ((d.whole && !rule.wholeWindowHides) || (rule.panel && isAncestorOf(rule.panel, d.node)) ||
            (own && inside(d.rect, *own)))
            continue;
        if (rule.onButton) {
            const Node* owner = buttonOf(d.node);
            if (!owner || owner == element) continue;
        }
        for (const Rect& r : rects)
            if (area(intersection(d.rect, r)) > 0) {
                over.push_back(&d);
                break;
            }
    }
    if (over.empty()) return cover;
    std::unordered_map<const Node*, int> hits;
    int total = 0, hidden = 0;
    for (const Rect& r : rects) {
        if (area(r) <= 0) continue;
        for (int i = 0; i < kSamples; ++i)
            for (int j = 0; j < kSamples; ++j) {
                const Vec2 p(r.getMinX() + (static_cast<float>(i) + 0.5f) * r.size.width / kSamples,
                             r.getMinY() + (static_cast<float>(j) + 0.5f) * r.size.height / kSamples);
                ++total;
                // The topmost picture at the point takes the blame.
                for (auto it = over.rbegin(); it != over.rend(); ++it)
                    if ((*it)->rect.containsPoint(p)) {
                        ++hidden;
                        ++hits[(*it)->node];
                        break;
                    }
            }
    }
    if (total == 0) return cover;
    cover.share = static_cast<float>(hidden) / static_cast<float>(total);
    int most = 0;
    for (const auto& [node, count] : hits)
        if (count > most) {
            most = count;
            cover.by = node;
        }
    return cover;
}

// Whether a colour layer drawn after the node dims the point.
bool dimmedAt(DrawOrder& order, const Node* element, const Vec2& p) {
    const std::optional<size_t> at = order.indexOf(element);
    if (!at) return false;
    for (size_t i = *at + 1; i < order.drawn().size(); ++i) {
        const DrawOrder::Drawn& d = order.drawn()[i];
        if (d.kind == DrawOrder::Kind::Dim && !isAncestorOf(d.node, element) && d.rect.containsPoint(p))
            return true;
    }
    return false;
}

// Whether a backdrop of the whole window is drawn after the node (a screen opened over it).
bool underBackdrop(DrawOrder& order, const Node* element) {
    const std::optional<size_t> at = order.indexOf(element);
    if (!at) return false;
    for (size_t i = *at + 1; i < order.drawn().size(); ++i) {
        const DrawOrder::Drawn& d = order.drawn()[i];
        if (d.kind == DrawOrder::Kind::Picture && d.whole && !isAncestorOf(d.node, element)) return true;
    }
    return false;
}

std::string percent(float share) {
    return std::to_string(std::lround(share * 100)) + "%";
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
        order_.refresh();
        for (Node* b : buttons)
            checkButton(b);
        for (engine::TableView* table : tables) {
            checkTable(table);
            checkListOnPanel(table);
        }
        for (Node* l : labels)
            checkLabel(static_cast<engine::Label*>(l));
        if (rules_.pointer) checkPointers(top_);
        // Texts that stand still together, and texts that scroll together in one view, must not
        // lie over each other.
        std::vector<Node*> fixed;
        std::vector<std::pair<const engine::ScrollView*, std::vector<Node*>>> scrolling;
        for (Node* l : labels) {
            const engine::ScrollView* sv = scrollViewOf(l, top_);
            if (!sv) {
                fixed.push_back(l);
                continue;
            }
            auto it = std::find_if(scrolling.begin(), scrolling.end(),
                                   [sv](const auto& g) { return g.first == sv; });
            if (it == scrolling.end()) it = scrolling.insert(scrolling.end(), {sv, {}});
            it->second.push_back(l);
        }
        checkOverlaps(fixed, true);
        for (const auto& group : scrolling)
            checkOverlaps(group.second, false);
        return lines_;
    }

    // The buttons of `top` outside the panel opened over it (the score bar under a panel): each
    // that still shows, neither dimmed nor hidden by the panel's pictures, must take its own
    // presses.
    std::vector<std::string> runShowingThrough(const Node* panel) {
        std::vector<Node*> buttons, labels;
        std::vector<engine::TableView*> tables;
        collect(top_, buttons, labels, tables, true);
        order_.refresh();
        for (Node* b : buttons) {
            if (scrollViewOf(b, top_)) continue;
            const Rect r = clipOf(b, top_, intersection(buttonRect(b), window_));
            if (area(r) <= 0) continue;
            const Vec2 at(r.getMidX(), r.getMidY());
            CoverRule rule;
            rule.wholeWindowHides = true;
            rule.insideHides = false;
            if (coverOf(order_, b, {r}, rule).share >= 0.5f) continue;
            std::string takenBy;
            std::vector<const Node*> holders;
            if (reaches(b, at, takenBy, false, &holders)) continue;
            // Dimmed, the button lies behind the panel, which takes the press for itself; but a
            // page of the panel that scrolls over it past its own picture (a page narrower than
            // the window) shows the island beside the panel as if the panel were not there.
            const bool dimmed = dimmedAt(order_, b, at);
            bool pastPage = false;
            for (const Node* holder : holders) {
                const auto* view = dynamic_cast<const engine::ScrollView*>(holder);
                pastPage = pastPage || (view && !dynamic_cast<const engine::TableView*>(view) &&
                                        isAncestorOf(panel, view) && view->getContainer() &&
                                        !worldRect(view->getContainer()).containsPoint(at));
            }
            if (dimmed && !pastPage) continue;
            std::ostringstream o;
            o << nameOf(b) << " " << describeRect(buttonRect(b))
              << (dimmed ? " shows beside the page of " : " shows undimmed over ")
              << harness::Harness::className(panel) << " but a touch at (" << std::lround(at.x) << ","
              << std::lround(at.y) << ") goes to " << (takenBy.empty() ? "nothing" : takenBy);
            report(o.str());
        }
        return lines_;
    }

    // A panel left under the one on top, which shows through it (a store page over its shell):
    // its buttons and texts that no backdrop of the whole window or colour layer drawn since
    // hides or dims must not be hidden by the pictures over them, the top panel's included.
    std::vector<std::string> runUnder() {
        std::vector<Node*> buttons, labels;
        std::vector<engine::TableView*> tables;
        collect(top_, buttons, labels, tables, true);
        order_.refresh();
        const auto shows = [this](const Node* n, const Rect& r) {
            if (area(r) <= 0) return false;
            const Vec2 middle(r.getMidX(), r.getMidY());
            return !dimmedAt(order_, n, middle) && !underBackdrop(order_, n);
        };
        for (Node* b : buttons) {
            if (scrollViewOf(b, top_)) continue;
            const Rect r = clipOf(b, top_, intersection(buttonRect(b), window_));
            if (shows(b, r)) checkCover(b, {r}, describeRect(buttonRect(b)));
        }
        for (Node* l : labels) {
            auto* label = static_cast<engine::Label*>(l);
            if (hasAncestorOfType(label, top_, [](const Node* p) {
                    return dynamic_cast<const engine::ScrollView*>(p) != nullptr;
                }))
                continue;
            const Rect text = intersection(textRect(label), window_);
            if (shows(label, text))
                checkCover(label, shownInk(label), "text " + describeRect(textRect(label)));
        }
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

    // A pointer standing on a button points at it: its tip (the picture's anchor point) lies over
    // the middle half of the button's width, inside its height.
    void checkPointers(Node* n) {
        if (!n->isVisible() || n == cover_ || (n != top_ && excepted(n))) return;
        if (n->getParent() && rules_.pointer(n)) {
            if (const Node* button = buttonOf(n->getParent())) {
                const Vec2 tip = n->convertToWorldSpace(n->getAnchorPointInPoints());
                const Rect r = buttonRect(button);
                const Rect middle(r.getMinX() + r.size.width / 4, r.getMinY() - kSlack, r.size.width / 2,
                                  r.size.height + 2 * kSlack);
                if (!middle.containsPoint(tip)) {
                    std::ostringstream o;
                    o << nameOf(n) << " points at (" << std::lround(tip.x) << "," << std::lround(tip.y)
                      << "), off the middle half of " << nameOf(button) << " " << describeRect(r);
                    report(o.str());
                }
            }
        }
        for (Node* child : n->getChildren())
            checkPointers(child);
    }

    // The part of the view where the list shows its content (a list shorter than its view
    // shows nothing in the rest) must lie inside the window.
    void checkView(const engine::ScrollView* sv) {
        const Rect shown = shownPart(sv);
        if (area(shown) > 0 && !inside(shown, window_))
            report(nameOf(sv) + " view " + describeRect(shown) + " outside the window");
    }

    // The part of a list's view its rows fill, in window points.
    static Rect shownPart(const engine::ScrollView* sv) {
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
        return shown;
    }

    // What a list shows of its rows keeps to the width of the panel picture it stands on.
    void checkListOnPanel(const engine::TableView* table) {
        if (!table->isVisibleInTree()) return;
        const Rect shown = shownPart(table);
        if (area(shown) <= 0) return;
        const std::optional<Rect> panel = pictureUnder(table, top_, Vec2(shown.getMidX(), shown.getMidY()));
        if (!panel) return;
        if (shown.getMinX() < panel->getMinX() - kSlack || shown.getMaxX() > panel->getMaxX() + kSlack)
            report(nameOf(table) + " rows " + describeRect(shown) + " wider than their panel " +
                   describeRect(*panel));
    }

    // Texts of one group whose glyphs lie over each other by more than the rounding, both ways;
    // `onScreen` counts only what overlaps in the window (a parked button's caption shows nothing).
    void checkOverlaps(const std::vector<Node*>& labels, bool onScreen) {
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const auto* a = static_cast<const engine::Label*>(labels[i]);
                const auto* b = static_cast<const engine::Label*>(labels[j]);
                if (isAncestorOf(a, b) || isAncestorOf(b, a)) continue;
                const std::vector<Rect> inkA = inkRects(a), inkB = inkRects(b);
                std::optional<Rect> where;
                for (const Rect& ra : inkA)
                    for (const Rect& rb : inkB) {
                        Rect common = intersection(ra, rb);
                        if (onScreen) common = intersection(common, window_);
                        if (std::min(common.size.width, common.size.height) <= kGlyphSlack) continue;
                        where = where ? bounds(*where, common) : common;
                    }
                if (!where) continue;
                // The text drawn later lies over the other.
                const std::optional<size_t> atA = order_.indexOf(a), atB = order_.indexOf(b);
                const bool aOver = atA && atB && *atA > *atB;
                const engine::Label* over = aOver ? a : b;
                const engine::Label* under = aOver ? b : a;
                std::ostringstream o;
                o << nameOf(over) << " text " << describeRect(textRect(over)) << " over " << nameOf(under)
                  << " text " << describeRect(textRect(under)) << " by " << std::lround(where->size.width)
                  << "x" << std::lround(where->size.height);
                report(o.str());
            }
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
            checkCover(b, {clipOf(b, top_, intersection(r, window_))}, describeRect(r));
            return;
        }
        checkView(sv);
        const Vec2 saved = sv->getContentOffset();
        bringIntoView(sv, b);
        order_.stale();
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
        checkCover(b, {clipOf(b, top_, intersection(r, window_))}, describeRect(r));
        sv->setContentOffset(saved);
        order_.stale();
    }

    // Scrolls the least distance that puts the button inside the view, as the limits allow.
    static void bringIntoView(engine::ScrollView* sv, const Node* b) { bringIntoView(sv, buttonRect(b)); }
    static void bringIntoView(engine::ScrollView* sv, const Rect& r) {
        const Rect view = sv->getViewRect();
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
            order_.stale();
            if (table->cellAtIndex(idx) == cell) {
                for (Node* l : labels)
                    checkListLabel(table, static_cast<engine::Label*>(l));
                checkOverlaps(labels, false);
            }
        }
        table->setContentOffset(saved);
        order_.stale();
    }

    // Whether a real touch at the point, cancelled at once, reaches the button; what takes it
    // when something does. With `coverAnswers` a panel opened over the button answers for it.
    bool reaches(Node* b, const Vec2& at, std::string& takenBy, bool coverAnswers,
                 std::vector<const Node*>* takers = nullptr) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->touchBegan(kProbeTouch, at);
        bool reached = false;
        if (auto* item = dynamic_cast<engine::MenuItem*>(b)) reached = item->isSelected();
        for (Node* holder : dispatcher->nodesHoldingTouch(kProbeTouch)) {
            // What stands on the button (a name field on its plate) answers for it.
            for (const Node* p = holder; p; p = p->getParent())
                if (p == b || (coverAnswers && cover_ && p == cover_)) reached = true;
            if (takenBy.empty()) takenBy = nameOf(holder);
            if (takers) takers->push_back(holder);
        }
        dispatcher->touchCancelled(kProbeTouch, at);
        return reached;
    }

    // A real touch at the centre of the on-screen part.
    void probe(Node* b, const Rect& onScreen) {
        if (area(onScreen) <= 0) return;
        const Vec2 at(onScreen.getMidX(), onScreen.getMidY());
        std::string takenBy;
        if (reaches(b, at, takenBy, true)) return;
        std::ostringstream o;
        o << nameOf(b) << " " << describeRect(buttonRect(b)) << " not reached by a touch at ("
          << std::lround(at.x) << "," << std::lround(at.y) << ")";
        if (!takenBy.empty()) o << ", taken by " << takenBy;
        report(o.str());
    }

    // A button or a text mostly in sight: later pictures (not what it stands on, not its own
    // parts) hide no more than a small share of it.
    void checkCover(const Node* n, std::vector<Rect> rects, const std::string& where) {
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const Rect& r) { return area(r) <= 0; }),
                    rects.end());
        if (rects.empty()) return;
        CoverRule rule;
        rule.panel = cover_;
        rule.onButton = isButton(n);
        const Cover cover = coverOf(order_, n, rects, rule);
        if (cover.share <= (rule.onButton ? kButtonCoverShare : kTextCoverShare) || !cover.by) return;
        report(nameOf(n) + " " + where + " " + percent(cover.share) + " hidden under " +
               pictureName(cover.by));
    }

    // A text's on-screen glyphs, for the cover rule.
    std::vector<Rect> shownInk(const engine::Label* label) {
        std::vector<Rect> ink = inkRects(label);
        for (Rect& r : ink)
            r = clipOf(label, nullptr, intersection(r, window_));
        return ink;
    }

    // A text in a box of fixed height has room for its lines.
    void checkBox(const engine::Label* label) {
        const engine::Size box = label->getDimensions();
        if (box.height <= 0) return;
        const float scale = std::fabs(label->getNodeToWorldTransform().d);
        const float needed = static_cast<float>(label->getLines().size()) * label->getLineHeight();
        if ((needed - box.height) * scale <= kBoxSlack) return;
        std::ostringstream o;
        o << nameOf(label) << " text of " << label->getLines().size() << " lines needs "
          << std::lround(needed * scale) << " points, its box " << describeRect(worldRect(label)) << " has "
          << std::lround(box.height * scale);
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
        checkBox(label);
        checkCover(label, shownInk(label), "text " + describeRect(text));
    }

    // A text scrolled with a view that is not a list of rows (a tower's floors on its picture):
    // read with the view scrolled to it, the parts drawn over it in the same view included.
    void checkScrolledLabel(engine::ScrollView* sv, const engine::Label* label) {
        if (!sv->isVisibleInTree() || dynamic_cast<const engine::TableView*>(sv)) return;
        const Vec2 saved = sv->getContentOffset();
        bringIntoView(sv, textRect(label));
        order_.stale();
        const Rect text = textRect(label);
        if (inside(text, sv->getViewRect())) {
            checkBox(label);
            checkCover(label, shownInk(label), "text " + describeRect(text));
        }
        sv->setContentOffset(saved);
        order_.stale();
    }

    void checkLabel(engine::Label* label) {
        if (engine::ScrollView* sv = scrollViewOf(label, top_)) {
            checkScrolledLabel(sv, label);
            return;
        }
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
        checkBox(label);
        checkCover(label, shownInk(label), "text " + describeRect(text));
    }

    Node* top_;
    const Rules& rules_;
    Rect window_;
    Node* cover_;
    DrawOrder order_;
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
    // A text whose glyphs stand on the panel's background (their middle on it) must keep to it;
    // one beside the background (a counter in the window's corner) stands on the dimmed screen.
    const Rect own = dynamic_cast<const engine::Label*>(label)
                         ? textRect(static_cast<const engine::Label*>(label))
                         : worldRect(label);
    return pictureUnder(label, top, Vec2(own.getMidX(), own.getMidY()));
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

// Whether some picture or colour layer of the node shows in the window.
bool showsSomething(const Node* n, const Rect& window) {
    if (!n->isVisible()) return false;
    if ((dynamic_cast<const engine::Sprite*>(n) || n->getTypeName() == "LayerColor" ||
         dynamic_cast<const engine::Label*>(n)) &&
        n->getDisplayedOpacity() > 0 && area(intersection(worldRect(n), window)) > 0)
        return true;
    for (const Node* child : n->getChildren())
        if (showsSomething(child, window)) return true;
    return false;
}

// A child of the overlay that is a panel in sight: it covers the window or keeps the touches
// from it and shows something there.
bool isPanel(Node* child, const Rect& window) {
    return child->isVisible() && area(worldRect(child)) > 0 && child->getTypeName() != "Menu" &&
           (isModal(child) || inside(window, worldRect(child))) && showsSomething(child, window);
}

// The panels in sight under the one on top, bottom first.
std::vector<Node*> panelsUnder(const Node* top) {
    Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    std::vector<Node*> under;
    if (!overlay || top == overlay) return under;
    const Rect window = windowRect();
    for (Node* child : overlay->getChildren()) {
        if (child == top) break;
        if (isPanel(child, window)) under.push_back(child);
    }
    return under;
}

// What the overlay shows over the panel on top without being a panel itself: a strip sliding in
// for a few seconds (a notification, the piggy bank's progress).
std::vector<Node*> stripsOver(const Node* top) {
    Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    std::vector<Node*> over;
    if (!overlay || top == overlay) return over;
    const Rect window = windowRect();
    bool after = false;
    for (Node* child : overlay->getChildren()) {
        if (child == top) {
            after = true;
            continue;
        }
        if (after && child->getTypeName() != "Menu" && child->isVisible() && !isPanel(child, window) &&
            showsSomething(child, window))
            over.push_back(child);
    }
    return over;
}

// The chain from the overlay's panel on top to the innermost modal panel opened over it.
std::vector<Node*> panelChain() {
    Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    if (!overlay) return {};
    const Rect window = windowRect();
    Node* top = overlay;
    // Menus cover the window too, but hold only their buttons. A panel that shows nothing in the
    // window (left behind, moved off screen or faded out under the one on top) is not faced.
    for (Node* child : overlay->getChildren())
        if (isPanel(child, window)) top = child;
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
    if (!chain.empty()) {
        for (Node* over : stripsOver(chain.front()))
            for (const std::string& line : Checker(over, rules).run())
                if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
        for (Node* under : panelsUnder(chain.front()))
            for (const std::string& line : Checker(under, rules).runUnder())
                if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    if (chain.size() > 0 && chain.front() != overlay)
        for (const std::string& line : Checker(overlay, rules, chain.front()).runShowingThrough(chain.back()))
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    return lines;
}

std::vector<std::string> check(Node* top, const Rules& rules) {
    if (!top) return {};
    return Checker(top, rules).run();
}

}  // namespace layout
