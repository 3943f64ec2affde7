// A player's finger on a button: pressed at the centre of the button as the screen shows it,
// held for a frame and lifted there a frame later. A tap that would miss the button fails the
// test with the reason, as it would leave a player stuck: the button is hidden, disabled, off
// the window, out of its list's view, or another picture's listener takes the touch first. A
// missed touch is cancelled, so nothing else under the finger is pressed by it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "testing/harness.h"
#include "ui/AlertView.h"
#include "ui/ScrollableButton.h"
#include "ui/StorePanel.h"

namespace taps {

inline std::string nameOf(const engine::Node* n) {
    return n->getName().empty() ? harness::Harness::className(n) : n->getName();
}

inline std::string at(engine::Vec2 p) {
    std::ostringstream o;
    o << "(" << std::lround(p.x) << "," << std::lround(p.y) << ")";
    return o.str();
}

inline bool inside(const engine::Rect& r, engine::Vec2 p) {
    return p.x >= r.getMinX() && p.x <= r.getMaxX() && p.y >= r.getMinY() && p.y <= r.getMaxY();
}

// Whether `holder` answers for `button`: the button itself, or a part standing on it.
inline bool isOf(const engine::Node* holder, const engine::Node* button) {
    for (const engine::Node* p = holder; p; p = p->getParent())
        if (p == button) return true;
    return false;
}

// Why the finger at `p` cannot reach `button`, before it is put down; empty when nothing stops it.
inline std::string blocked(const engine::Node* button, engine::Vec2 p) {
    if (!button->isVisibleInTree()) {
        for (const engine::Node* up = button; up; up = up->getParent())
            if (!up->isVisible()) return " is hidden (under " + nameOf(up) + ")";
        return " is hidden";
    }
    if (auto* item = dynamic_cast<const engine::MenuItem*>(button); item && !item->isEnabled())
        return " is disabled";
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!inside(engine::Rect(0, 0, win.width, win.height), p)) return " lies off the window at " + at(p);
    // A list shows its rows only inside its view.
    for (const engine::Node* up = button->getParent(); up; up = up->getParent())
        if (auto* view = dynamic_cast<const engine::ScrollView*>(up); view && !view->isPointInView(p))
            return " lies out of its list's view at " + at(p);
    return "";
}

// Where the player sees the button: a drag-tolerant button is its picture, which stands centred
// on the button's origin rather than over the button's own rectangle.
inline engine::Vec2 placeOf(const engine::Node* button) {
    if (auto* scrollable = dynamic_cast<const ScrollableButton*>(button))
        return harness::Harness::centreOf(scrollable->getSprite());
    return harness::Harness::centreOf(button);
}

// Puts the finger down on `button`; a failure (with the touch cancelled) when it reaches another.
inline ::testing::AssertionResult pressOn(harness::Harness& run, engine::Node* button, engine::Vec2 p) {
    if (const std::string why = blocked(button, p); !why.empty()) {
        return ::testing::AssertionFailure() << nameOf(button) << why;
    }
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    run.press(p);
    bool reached = false;
    if (auto* item = dynamic_cast<engine::MenuItem*>(button)) reached = item->isSelected();
    std::string takenBy;
    for (engine::Node* holder : dispatcher->nodesHoldingTouch(0)) {
        if (isOf(holder, button)) reached = true;
        if (takenBy.empty()) takenBy = nameOf(holder);
    }
    if (!reached) {
        run.cancel(p);
        run.frame();
        return ::testing::AssertionFailure()
               << nameOf(button) << " is not reached by a touch at " << at(p)
               << (takenBy.empty() ? ": nothing takes it" : ", taken by " + takenBy);
    }
    return ::testing::AssertionSuccess();
}

// Taps the button (a menu item or any node with a touch listener of its own) at its centre.
inline ::testing::AssertionResult button(harness::Harness& run, engine::Node* button) {
    if (!button) return ::testing::AssertionFailure() << "no such button";
    const engine::Vec2 p = placeOf(button);
    if (auto r = pressOn(run, button, p); !r) return r;
    run.frame();
    run.release(p);
    run.frame();
    return ::testing::AssertionSuccess();
}

// A tap where the button shows, whatever takes it (a tutorial that holds the taps on purpose);
// fails only when the button is not on the window to be tapped.
inline ::testing::AssertionResult where(harness::Harness& run, engine::Node* button) {
    if (!button) return ::testing::AssertionFailure() << "no such button";
    const engine::Vec2 p = placeOf(button);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!button->isVisibleInTree() || !inside(engine::Rect(0, 0, win.width, win.height), p))
        return ::testing::AssertionFailure() << nameOf(button) << " is not in sight at " << at(p);
    run.tap(p);
    return ::testing::AssertionSuccess();
}

// Answers an alert with its button of that index (in the order the buttons were added).
inline ::testing::AssertionResult answer(harness::Harness& run, AlertView* alert, int index) {
    if (!alert) return ::testing::AssertionFailure() << "no alert";
    for (engine::Node* child : alert->getButtonMenu()->getChildren())
        if (child->getTag() == index) return button(run, child);
    return ::testing::AssertionFailure()
           << "the alert \"" << alert->getTitle() << "\" has no button " << index;
}

// A panel's close button, of either kind it has.
inline engine::Node* crossOf(const StorePanel* panel) {
    if (!panel) return nullptr;
    if (panel->scrollCrossButton) return panel->scrollCrossButton;
    return panel->crossButton;
}

// The alert drawn on top, wherever the game added it; null when none shows.
inline AlertView* alertShown(harness::Harness& run) {
    AlertView* top = nullptr;
    if (engine::Scene* scene = run.scene())
        scene->visitInDrawOrder([&top](engine::Node* n) {
            if (auto* a = dynamic_cast<AlertView*>(n); a && a->isVisibleInTree()) top = a;
        });
    return top;
}

// Drags a list as a finger does until the centre of row `idx` shows in its view; the row as the
// list shows it, or null when no drag brings it into sight.
inline engine::TableViewCell* showRow(harness::Harness& run, engine::TableView* table, ssize_t idx) {
    for (int drag = 0; drag < 40; ++drag) {
        engine::TableViewCell* cell = table->cellAtIndex(idx);
        if (cell && table->isPointInView(harness::Harness::centreOf(cell))) return cell;
        const engine::Vec2 from = table->getContentOffset();
        engine::Vec2 d = table->offsetForCell(idx) - from;
        const engine::Size view = table->getViewSize();
        d.x = std::clamp(d.x, -view.width * 0.6f, view.width * 0.6f);
        d.y = std::clamp(d.y, -view.height * 0.6f, view.height * 0.6f);
        const engine::Vec2 mid(view.width / 2, view.height / 2);
        run.drag(table->convertToWorldSpace(mid - d * 0.5f), table->convertToWorldSpace(mid + d * 0.5f));
        run.advance(0.5);
        if (table->getContentOffset() == from) break;
    }
    engine::TableViewCell* cell = table->cellAtIndex(idx);
    return cell && table->isPointInView(harness::Harness::centreOf(cell)) ? cell : nullptr;
}

}  // namespace taps
