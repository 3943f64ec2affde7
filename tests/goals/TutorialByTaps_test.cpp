// A new player plays the whole tutorial by taps in a large, a small and a tiny window: every
// speaker's page takes its tap (the claim step's words too, above the goal list); before each tap
// that performs a step, exactly one tutorial arrow shows and, somewhere in its bounce, its tip lies
// on what that tap presses; the fight's steps follow the island's; the prompts that end the
// tutorial open above any goal list; and once
// the last goal is paid no island object keeps an arrow.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/table_view.h"
#include "island/HudFixture.h"
#include "island/Objects.h"
#include "island/VELKTiledMap.h"
#include "testing/layout_check.h"
#include "ui/SpeakerPanel.h"

namespace {

struct Window {
    float width, height;
};

// Listed as the window it is ("1920x1080"), not as its raw bytes.
void PrintTo(const Window& w, std::ostream* out) {
    *out << int(w.width) << "x" << int(w.height);
}

engine::Rect bounds(const engine::Rect& a, const engine::Rect& b) {
    const float x1 = std::min(a.getMinX(), b.getMinX()), y1 = std::min(a.getMinY(), b.getMinY());
    return {x1, y1, std::max(a.getMaxX(), b.getMaxX()) - x1, std::max(a.getMaxY(), b.getMaxY()) - y1};
}

// One tap of the story: an island tile, a named node or a list's cell.
struct Tap {
    enum Kind { Tile, Node, Cell } kind;
    std::string name;
    int x = 0, y = 0;
    // Whether the tutorial points at it: the taps inside a panel the step opened need no arrow.
    bool guided = true;
    // How long the player waits after it (a fight's turn plays out).
    double after = 0.7;
};

Tap tile(int x, int y, bool guided = true) {
    return {Tap::Tile, "", x, y, guided};
}
Tap node(const std::string& name, bool guided = true, double after = 0.7) {
    return {Tap::Node, name, 0, 0, guided, after};
}
Tap cell(const std::string& name, int index) {
    return {Tap::Cell, name, index, 0, false};
}

// The steps of goal_tutorial.velk, the speakers' pages left to the loop.
const std::vector<Tap> kStory = {
    tile(125, 143),                                                 // goal 2: collect
    tile(127, 118), cell("cropTable", 0),                           // goal 3: plant
    node("btnMarket"), cell("productTable", 0),                     // goal 4: a dragon
    tile(119, 129), node("nursery-slot-0", false),                  // goal 5: hatch
    tile(119, 129, false), node("nursery-slot-0"), tile(137, 135),  // goal 6: move in
    tile(137, 135), node("habitat-slot-0", false), node("feed"), node("feed"),
    node("feed"),                           // goal 7
    node("btnClaim"),                       // goal 21: the gift
    node("btnCross"), node("btnGoalList"),  // goal 22: the list
    node("btnClaim"),                       // goal 23: claim
    // The fight's steps (their own box and arrow are played in fight_tutorial.velk).
    node("btnCross", false), node("btnBattle", true, 1.0),  // the battle button starts the first battle
    node("btnFight_defence", false, 6),                     // goal 31: a defence point
    node("btnFight_attack", false, 0.5),                    // goal 32: an attack point
    node("btnFight_attack", false, 8),                      // goal 33: the win
    node("btnClaim", false, 1),                             // goal 34: the results panel's claim
};

class TutorialByTapsTest : public HudTest, public ::testing::WithParamInterface<Window> {
  protected:
    TutorialByTapsTest() { pastTutorial = false; }

    // The tutorial's arrows a player sees: visible, on screen, not faded out, their tip under no
    // picture drawn later (a panel opened over them).
    std::vector<engine::Sprite*> arrows() const {
        std::vector<engine::Node*> drawn;
        if (engine::Node* scene = engine::Director::getInstance()->getRunningScene())
            scene->visitInDrawOrder([&](engine::Node* n) {
                if (n->isVisibleInTree()) drawn.push_back(n);
            });
        const engine::Rect window(0, 0, GetParam().width, GetParam().height);
        std::vector<engine::Sprite*> out;
        for (size_t i = 0; i < drawn.size(); ++i) {
            auto* arrow = dynamic_cast<engine::Sprite*>(drawn[i]);
            const std::string file = arrow ? arrow->getFileName() : "";
            if (file.size() < 14 || file.compare(file.size() - 14, 14, "down-arrow.png") != 0) continue;
            if (arrow->getDisplayedOpacity() == 0 || !window.containsPoint(tip(arrow))) continue;
            bool hidden = false;
            for (size_t j = i + 1; j < drawn.size() && !hidden; ++j) {
                const auto* over = dynamic_cast<const engine::Sprite*>(drawn[j]);
                hidden = over && over->getTexture() && over->getDisplayedOpacity() >= 128 &&
                         layout::worldRect(over).containsPoint(tip(arrow));
            }
            if (!hidden) out.push_back(arrow);
        }
        return out;
    }
    static engine::Vec2 tip(const engine::Sprite* arrow) {
        return arrow->convertToWorldSpace(arrow->getAnchorPointInPoints());
    }
    // What a tap presses, in window points: the node with its pictures, the object on the tile.
    engine::Rect targetOf(const Tap& t, engine::Vec2& at) const {
        engine::Node* n = nullptr;
        if (t.kind == Tap::Tile) {
            VELKTiledMap* map = VELKTiledMap::sharedManager();
            const engine::Vec2 local = map->positionForTileLocation(engine::Vec2(float(t.x), float(t.y))) +
                                       engine::Vec2(0, map->tileHeight / 2);
            at = map->getParent()->convertToWorldSpace(local);
            n = objectAt(t.x, t.y);
        } else if (t.kind == Tap::Cell) {
            auto* table = dynamic_cast<engine::TableView*>(run->find(t.name));
            if (table && table->cellAtIndex(t.x)) {
                const engine::Rect slot = table->cellRect(t.x);
                at = table->getContainer()->convertToWorldSpace(engine::Vec2(slot.getMidX(), slot.getMidY()));
            }
            return {};
        } else {
            n = run->find(t.name);
            if (n) at = harness::Harness::centreOf(n);
        }
        if (!n) return {};
        engine::Rect r = layout::worldRect(n);
        std::function<void(const engine::Node*)> grow = [&](const engine::Node* c) {
            for (const engine::Node* k : c->getChildren()) {
                if (!k->isVisible()) continue;
                if (dynamic_cast<const engine::Sprite*>(k)) {
                    const engine::Rect w = layout::worldRect(k);
                    if (w.size.width > 0 && w.size.height > 0) r = r.size.width > 0 ? bounds(r, w) : w;
                }
                grow(k);
            }
        };
        grow(n);
        return r;
    }
    Objects* objectAt(int x, int y) const {
        for (const auto* list : {&app()->habitatObjects, &app()->farmObjects, &app()->nurseryObjects})
            for (Objects* o : *list) {
                const engine::Rect& f = o->tileRect;
                if (x <= f.origin.x && x > f.origin.x - f.size.width && y <= f.origin.y &&
                    y > f.origin.y - f.size.height)
                    return o;
            }
        return nullptr;
    }
    // Taps every speaker page until none shows.
    void readSpeakers() {
        for (int i = 0; i < 10 && SpeakerPanel::sharedManager(); ++i) {
            run->advance(0.7);
            if (SpeakerPanel* s = SpeakerPanel::sharedManager()) run->tap(harness::Harness::centreOf(s));
            run->advance(0.2);
        }
        run->advance(0.7);
    }
};

TEST_P(TutorialByTapsTest, EveryStepShowsOneArrowOnWhatTheNextTapPresses) {
    launch({GetParam().width, GetParam().height});
    run->advance(0.7);
    size_t step = 0;
    for (const Tap& t : kStory) {
        ++step;
        readSpeakers();
        EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr) << "tap " << step << ": the speaker takes no tap";
        engine::Vec2 at;
        const engine::Rect target = targetOf(t, at);
        if (t.guided) {
            const std::vector<engine::Sprite*> shown = arrows();
            std::string which;
            for (const engine::Sprite* a : shown) {
                const engine::Node* owner = a;
                while (owner && owner->getName().empty())
                    owner = owner->getParent();
                which += " [" + (owner ? owner->getName() : std::string("?")) + " at " +
                         std::to_string(int(tip(a).x)) + "," + std::to_string(int(tip(a).y)) + "]";
            }
            EXPECT_EQ(shown.size(), 1u)
                << "tap " << step << " (" << t.name << t.x << "," << t.y << "):" << which;
            if (shown.size() == 1) {
                // Somewhere in its bounce the tip lies on the target.
                bool on = false;
                for (int i = 0; i < 30 && !on; ++i) {
                    on = target.containsPoint(tip(shown[0]));
                    run->advance(1.0 / 30);
                }
                EXPECT_TRUE(on) << "tap " << step << " (" << t.name << t.x << "," << t.y << "): the tip at ("
                                << tip(shown[0]).x << "," << tip(shown[0]).y << ") is not on "
                                << layout::describeRect(target);
            }
        }
        ASSERT_TRUE(at.x > 0 || at.y > 0) << "tap " << step << " has no place on the screen";
        run->tap(at);
        run->advance(t.kind == Tap::Node && t.name == "feed" ? 0.5 : t.after);
    }
    run->advance(2);
    // The prompts that end the tutorial open above any goal list, where their buttons answer.
    const auto& panels = hud()->getChildren();
    const auto at = [&](const std::string& name) {
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->getName() == name) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at("RateUsPanel"), 0);
    ASSERT_GE(at("InAppPack2"), 0);
    EXPECT_GT(at("RateUsPanel"), at("GoalList_2"));
    EXPECT_GT(at("InAppPack2"), at("GoalList_2"));
    // The last goal paid: no island object keeps an arrow.
    for (const auto* list : {&app()->habitatObjects, &app()->farmObjects, &app()->nurseryObjects})
        for (Objects* o : *list) {
            std::function<bool(const engine::Node*)> hasArrow = [&](const engine::Node* n) {
                for (const engine::Node* c : n->getChildren()) {
                    const auto* s = dynamic_cast<const engine::Sprite*>(c);
                    if ((s && s->isVisible() &&
                         s->getFileName().find("down-arrow.png") != std::string::npos) ||
                        hasArrow(c))
                        return true;
                }
                return false;
            };
            EXPECT_FALSE(hasArrow(o)) << o->getName();
        }
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("tutorial_complete", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialByTapsTest,
                         ::testing::Values(Window{1920, 1080}, Window{1280, 720}, Window{800, 480}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return ::testing::PrintToString(info.param);
                         });

}  // namespace
