// The look of a panel's row of tabs as a player's finger meets it: only the tab whose page shows
// looks current, whatever a press that never completes does (the store and the dragon book).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "testing/harness.h"
#include "ui/TabButton.h"
#include "ui/UiMetrics.h"

namespace tab_look {

// The tabs whose selected picture shows, by index.
inline std::vector<int> current(const std::vector<TabButton*>& tabs) {
    std::vector<int> shown;
    for (size_t t = 0; t < tabs.size(); ++t)
        if (tabs[t]->getSelectedImage()->isVisible()) shown.push_back(static_cast<int>(t));
    return shown;
}

// Each tab of `pressed` is pressed and let go without a completed press (slid off and lifted,
// then cancelled): after each, `shown` alone still looks current.
inline void expectUnfinishedPressesKeepTheLook(harness::Harness& run, const std::vector<TabButton*>& tabs,
                                               int shown, std::initializer_list<int> pressed) {
    const engine::Vec2 away(UiMetrics::winSize().width / 2, UiMetrics::winSize().height / 2);
    for (int p : pressed) {
        SCOPED_TRACE(p);
        const engine::Vec2 at = harness::Harness::centreOf(tabs.at(static_cast<size_t>(p)));
        ASSERT_TRUE(run.press(at));
        run.frame();
        run.move(away);
        run.frame();
        EXPECT_EQ(current(tabs), std::vector<int>{shown});
        run.release(away);
        run.frame();
        EXPECT_EQ(current(tabs), std::vector<int>{shown});
        ASSERT_TRUE(run.press(at));
        run.frame();
        run.cancel(at);
        run.frame();
        EXPECT_EQ(current(tabs), std::vector<int>{shown});
    }
}

}  // namespace tab_look
