// The layout check: what a player can reach and read on the screen as it stands.
//
// It looks at one node (the panel on top, or the whole overlay when no panel is open) and reports,
// one line each:
// - every visible, enabled menu item and drag-tolerant button ("ScrollableButton") whose world
//   rectangle leaves the window; a button inside a scrolling list is first scrolled into the list's
//   view, must fit in it, and the view itself must lie inside the window;
// - every such button that a real touch at the centre of its on-screen part does not reach (a menu
//   item is selected by it, another button's own listener claims it); the touch is cancelled at
//   once, so nothing is pressed;
// - every visible label whose text leaves the window or its frame (the page or panel background
//   it stands on, as `Rules::frameOf` tells); a text in a list's row, with the row scrolled to
//   the start of the view, must lie inside the list's view (unless the row is larger than the
//   view) and the window.
// - every such button or text that a picture drawn after it hides beyond a small share: an opaque
//   picture that is not one of its ancestors (what it stands on), not a backdrop of the whole
//   window and, for a button, one of another button (its own icon or its card's art is its
//   face); pictures of a panel opened over it on purpose hide nothing by mistake;
// - every text in a box of fixed height that its lines (lines x line height) outgrow by more
//   than a point;
// - a text that scrolls with a view that is not a list of rows (floors on a page) is read with
//   the view scrolled to it, by the cover and box rules;
// - every text whose glyphs lie over another text's by more than a point both ways: texts that
//   stand still together, the texts of one scrolling view, the texts of one list row;
// - every list whose rows, as its view shows them, reach past the sides of the panel picture it
//   stands on;
// - with a panel open, every button of the HUD outside it that still shows (no colour layer
//   drawn over it dims it, the panel's pictures hide less than half of it) and that a touch at
//   its centre does not reach: what shows through must answer, or the panel must dim or cover it;
//   a dimmed one too where a page of the panel scrolls over it past the page's own content (a
//   page narrower than the window leaves the island in sight beside it).
// - every button or text of a panel left in sight under the one on top (a store page over its
//   shell), where no backdrop of the whole window or colour layer drawn since hides or dims it,
//   that the pictures over it hide beyond the small share, the top panel's pictures included.
// - with `Rules::pointer`, every pointer standing on a button whose tip (its anchor point) lies
//   off the middle half of the button's width or outside its height, at the moment of the check;
// - what the overlay shows over the panel on top without being a panel (a strip sliding in for
//   a few seconds, a score bar raised over the panel) is checked as a node of its own.
// Lines read "btnCross [2355,1509]-[2445,1605] outside the window": the node's name (its class
// when it has none), its rectangle in window points, what is wrong. Scroll offsets are put back
// as they were; a touch id no player uses is taken for the probes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {
class Node;
}

namespace layout {

struct Rules {
    // A reason for leaving a node out of the check (a button parked off screen on purpose); empty
    // checks it. Asked for every button and label and for their ancestors.
    std::function<std::string(const engine::Node*)> exception;
    // The rectangle (window points) a label's text must stay inside besides the window; none
    // checks the window only. The default takes the nearest ancestor picture that covers a
    // quarter of the window or more, else the largest such picture directly in the checked node.
    std::function<std::optional<engine::Rect>(const engine::Node* label, const engine::Node* top)> frameOf;
    // Whether a picture is a pointer (an arrow that shows what to press); one that stands on a
    // button must point at the middle half of it. None checks no pointers.
    std::function<bool(const engine::Node*)> pointer;
};

// The node a player faces: the last visible child, in draw order, of the overlay layer (the
// game's HUD) that covers the window or keeps the touches from it, and shows some picture, colour
// or text in the window (a panel left behind off screen is not faced); the overlay itself when no
// child does. Null without one.
engine::Node* topNode();

// The report for `top` (one line per fault, none when every button and text is in place).
std::vector<std::string> check(engine::Node* top, const Rules& rules = {});
// The report for the screen: the node on top and, when a panel was opened over it as its child,
// the buttons and texts of the panel below it too (those the inner panel covers count as
// reached: it covers them on purpose); what the overlay shows over the top panel; the cover rule
// for the panels in sight under it.
std::vector<std::string> checkScreen(const Rules& rules = {});

// A node's content rectangle in window points (its axis-aligned bounds).
engine::Rect worldRect(const engine::Node* node);
// "[x1,y1]-[x2,y2]", rounded to whole points.
std::string describeRect(const engine::Rect& r);
// The default frame rule of Rules::frameOf.
std::optional<engine::Rect> defaultFrame(const engine::Node* label, const engine::Node* top);

}  // namespace layout
