// The table view: which cells exist for a window, how they are reused, where they are laid out,
// and which touches count as a tap on a cell.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/table_view.h"
#include "widgets_env.h"

namespace widgets_test {
namespace {

using engine::Node;
using engine::ScrollView;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

// Rows built the way the game builds them: a dequeued cell emptied and filled again.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
  public:
    Size tableCellSizeForIndex(TableView* t, ssize_t idx) override {
        return sizeOf ? sizeOf(idx) : TableViewDataSource::tableCellSizeForIndex(t, idx);
    }
    Size cellSizeForTable(TableView*) override { return Size(200, 50); }
    TableViewCell* tableCellAtIndex(TableView* t, ssize_t idx) override {
        // Every request is logged before a cell is sought, so built counts reused cells as well as
        // new ones.
        built.push_back(idx);
        // dequeueCell gives null when no recycled cell is waiting. Only then is a cell created,
        // which makes allocated the number of distinct cells the table ever needed.
        TableViewCell* cell = t->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++allocated;
        }
        // A reused cell still carries the content of the row it last showed. Without this it would
        // hold two rows' nodes at once.
        cell->removeAllChildren();
        auto* content = Node::create();
        content->setName("row" + std::to_string(idx));
        cell->addChild(content);
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    // The callbacks store the index rather than the cell, because the same cell object may stand
    // for another row by the time a test looks.
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* c) override { highlighted.push_back(c->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override { unhighlighted.push_back(c->getIdx()); }
    void tableCellWillRecycle(TableView*, TableViewCell* c) override { recycled.push_back(c->getIdx()); }

    // count and sizeOf are read inside the callbacks, so a test that changes them on a live table
    // must call reloadData before the change shows.
    ssize_t count = 100;
    std::function<Size(ssize_t)> sizeOf;
    std::vector<ssize_t> built, touched, highlighted, unhighlighted, recycled;
    int allocated = 0;
};

class TableViewTest : public WidgetTest {
  protected:
    // A table of 200 x 300 at (100, 100).
    TableView* makeTable(ScrollView::Direction dir = ScrollView::Direction::Vertical) {
        // The table is handed the address of rows, which is a member of the fixture and so is
        // still alive while TearDown resets the director.
        auto* t = TableView::create(&rows, Size(200, 300));
        t->setDelegate(&rows);
        t->setDirection(dir);
        t->setPosition(Vec2(100, 100));
        scene_->addChild(t, 15);
        t->reloadData();
        // The first fill is dropped from the logs, so a test sees only what its own actions cause.
        // allocated is left alone and still counts the cells of that first fill.
        rows.built.clear();
        rows.recycled.clear();
        return t;
    }
    // Walks all rows, not just the expected ones, so a stray cell outside the window is caught
    // too. A row without a cell gives null and is skipped.
    static std::vector<ssize_t> shown(TableView* t) {
        std::vector<ssize_t> out;
        for (ssize_t i = 0; i < t->numberOfCells(); ++i)
            if (TableViewCell* c = t->cellAtIndex(i)) {
                EXPECT_EQ(c->getIdx(), i);
                out.push_back(i);
            }
        return out;
    }
    // Both ends are included: range(0, 5) holds six rows.
    static std::vector<ssize_t> range(ssize_t a, ssize_t b) {
        std::vector<ssize_t> out;
        for (ssize_t i = a; i <= b; ++i)
            out.push_back(i);
        return out;
    }
    // World position of a cell's lower-left corner.
    static Vec2 corner(TableView* t, ssize_t idx) {
        // The cell is used without a null check, so idx must be a row that currently has a cell.
        return t->cellAtIndex(idx)->convertToWorldSpace(Vec2(0, 0));
    }
    Rows rows;
};

TEST_F(TableViewTest, BuildsOnlyTheCellsInsideTheWindow) {
    TableView* t = makeTable();
    EXPECT_EQ(shown(t), range(0, 5));
    EXPECT_EQ(t->visibleCellCount(), 6u);
    // Filled from the top: row 0 at the top of the view, row 5 at its bottom.
    EXPECT_EQ(corner(t, 0), Vec2(100, 350));
    // The view's top edge is at 100 + 300 = 400. Row 5 ends six rows of 50 below it, at 400 - 300
    // = 100.
    EXPECT_EQ(corner(t, 5), Vec2(100, 100));

    struct Case {
        float scrolled;
        ssize_t first, last;
    };
    // A row counts as visible when part of it lies between scrolled and scrolled + 300. At 25 the
    // window spans 25 to 325, cutting into rows 0 and 6. At 50 it spans 50 to 350, so row 0 has
    // just left and row 7, which starts at 350, is not yet in.
    const Case cases[] = {{0, 0, 5}, {25, 0, 6}, {50, 1, 6}, {1010, 20, 26}, {4700, 94, 99}};
    for (const auto& c : cases) {
        // The content is 100 * 50 = 5000 high in a view of 300, so the top of the list is at
        // offset 300 - 5000 = -4700 and the end is at 0.
        t->setContentOffset(Vec2(0, -4700 + c.scrolled));
        EXPECT_EQ(shown(t), range(c.first, c.last)) << "scrolled " << c.scrolled;
        EXPECT_EQ(t->visibleCellCount(), static_cast<size_t>(c.last - c.first + 1));
    }
}

TEST_F(TableViewTest, CellsThatScrollAwayAreRecycledAndReused) {
    TableView* t = makeTable();
    // Steps of 10 are smaller than a row, so no row is jumped over and each one passes through the
    // window.
    for (float d = 0; d <= 4700; d += 10)
        t->setContentOffset(Vec2(0, -4700 + d));
    std::vector<ssize_t> built = rows.built;
    std::sort(built.begin(), built.end());
    built.erase(std::unique(built.begin(), built.end()), built.end());
    EXPECT_EQ(built, range(6, 99));  // each row built once on the way down
    // A window that cuts into a row at both ends shows seven rows, the most that are needed at
    // once. The six cells from makeTable are included in this count.
    EXPECT_LE(rows.allocated, 7);    // everything else came out of the queue
    // Rows 0 to 93 have left the window by the end; 94 to 99 are still shown.
    EXPECT_EQ(rows.recycled.size(), 94u);
    EXPECT_EQ(t->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, UpdatingACellRebuildsItOnlyWhenItIsOnScreen) {
    TableView* t = makeTable();
    TableViewCell* before = t->cellAtIndex(2);
    // The update recycles the cell first and then asks the data source for the row, so the request
    // finds that very cell in the queue.
    t->updateCellAtIndex(2);
    EXPECT_EQ(rows.built, std::vector<ssize_t>{2});
    EXPECT_EQ(rows.recycled, std::vector<ssize_t>{2});
    TableViewCell* after = t->cellAtIndex(2);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, before);  // the same cell, out of the queue, rebuilt
    EXPECT_NE(after->getChildByName("row2"), nullptr);
    EXPECT_EQ(corner(t, 2), Vec2(100, 250));
    // Row 50 is off screen and -1 is no row at all; neither may reach the data source.
    t->updateCellAtIndex(50);
    t->updateCellAtIndex(-1);
    EXPECT_EQ(rows.built, std::vector<ssize_t>{2});
}

TEST_F(TableViewTest, ScrollToACellPutsItAtTheTopWithinTheLimits) {
    TableView* t = makeTable();
    t->scrollToCell(10, false);
    // Ten rows of 50 lie above row 10, so the offset is -4700 + 500.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -4200));
    EXPECT_EQ(corner(t, 10), Vec2(100, 350));
    t->scrollToCell(99, false);  // the last rows cannot reach the top
    // Row 99 at the top would need -4700 + 4950 = 250, which is past the end of the content, so
    // the offset stops at 0.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(t), range(94, 99));

    t->scrollToCell(20, true);
    d_->advance(0.1);
    float mid = t->getContentOffset().y;
    // Partway through, the offset must lie strictly between the start at 0 and the goal at -4700 +
    // 1000 = -3700, which rules out a jump.
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -3700);
    d_->advance(0.15);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -3700));
    EXPECT_EQ(shown(t), range(20, 25));
}

TEST_F(TableViewTest, ATapThatStaysWithinTheToleranceTouchesTheCell) {
    makeTable();
    // Row 1 covers 300 to 350 in world height, so this point is its middle.
    const Vec2 row1(200, 325);
    EXPECT_TRUE(press(row1));
    move(row1 + Vec2(3, 3));
    // The finger ends (3, 4) from where it began, a distance of 5, which must still be a tap.
    release(row1 + Vec2(3, 4));
    EXPECT_EQ(rows.touched, std::vector<ssize_t>{1});
    EXPECT_EQ(rows.highlighted, std::vector<ssize_t>{1});
    EXPECT_EQ(rows.unhighlighted, std::vector<ssize_t>{1});
}

TEST_F(TableViewTest, ADragScrollsAndTouchesNothing) {
    TableView* t = makeTable();
    const Vec2 row1(200, 325);
    press(row1);
    move(row1 + Vec2(0, 20));
    move(row1 + Vec2(0, 40));
    release(row1 + Vec2(0, 40));
    EXPECT_TRUE(rows.touched.empty());
    // The press highlighted row 1; once the touch becomes a drag the highlight has to be taken
    // back although no tap follows.
    EXPECT_EQ(rows.unhighlighted, std::vector<ssize_t>{1});
    // The content follows the finger by the full 40, from -4700 to -4660, with nothing held back
    // for the tap tolerance.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -4660));
    // A sideways drag of a vertical table moves nothing, and is still no tap.
    press(row1);
    move(row1 + Vec2(30, 0));
    release(row1 + Vec2(30, 0));
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -4660));
}

TEST_F(TableViewTest, HorizontalTablesRunLeftToRight) {
    rows.sizeOf = [](ssize_t) { return Size(80, 300); };
    TableView* t = makeTable(ScrollView::Direction::Horizontal);
    // Two cells take 160 of the 200, so the third is only partly in view but still needs its cell.
    EXPECT_EQ(shown(t), range(0, 2));  // the view is 200 wide
    for (ssize_t i = 0; i <= 2; ++i)
        EXPECT_EQ(corner(t, i), Vec2(100 + 80 * static_cast<float>(i), 100));
    EXPECT_EQ(t->getContentSize(), Size(8000, 300));
    t->scrollToCell(5, false);
    // Horizontal offsets start at 0 and go negative: five cells of 80 move the content 400 to the
    // left.
    EXPECT_EQ(t->getContentOffset(), Vec2(-400, 0));
    EXPECT_EQ(corner(t, 5), Vec2(100, 100));
}

TEST_F(TableViewTest, CellsOfDifferentSizesLayOutEndToEnd) {
    rows.count = 10;
    rows.sizeOf = [](ssize_t i) { return i % 2 ? Size(70, 70) : Size(30, 30); };
    TableView* h = makeTable(ScrollView::Direction::Horizontal);
    EXPECT_EQ(shown(h), range(0, 3));  // 30 + 70 + 30 + 70 fill the 200 of the view
    const float xs[] = {0, 30, 100, 130};
    for (ssize_t i = 0; i <= 3; ++i)
        EXPECT_EQ(corner(h, i).x, 100 + xs[i]);
    // Both tables would otherwise lie at the same place and share the same rows object.
    h->removeFromParent();

    TableView* v = makeTable();
    // Five rows of 30 and five of 70 make 500. The width is the view's, not that of the cells.
    EXPECT_EQ(v->getContentSize(), Size(200, 500));
    // From the top: row 0 is 30 high, row 1 is 70 high below it.
    EXPECT_EQ(corner(v, 0), Vec2(100, 400 - 30));
    EXPECT_EQ(corner(v, 1), Vec2(100, 400 - 100));
    // The rectangle is in content coordinates, measured from the bottom: 500 - 30 - 70 = 400. It
    // spans the full width of 200 even though the cell's own size is 70 wide.
    EXPECT_EQ(v->cellRect(1), engine::Rect(0, 400, 200, 70));
}

TEST_F(TableViewTest, AShortListKeepsToTheTop) {
    rows.count = 3;
    TableView* t = makeTable();
    // Three rows fill only 150 of the 300, leaving the empty space below them.
    EXPECT_EQ(shown(t), range(0, 2));
    EXPECT_EQ(corner(t, 0), Vec2(100, 350));
    EXPECT_EQ(corner(t, 2), Vec2(100, 250));
    // It cannot be dragged anywhere.
    press(Vec2(200, 300));
    move(Vec2(200, 200));
    release(Vec2(200, 200));
    EXPECT_EQ(corner(t, 0), Vec2(100, 350));
}

TEST_F(TableViewTest, BottomUpOrderStartsWithRowZeroAtTheBottom) {
    TableView* t = makeTable();
    t->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    // The new order is followed by a reload so that the rows are laid out again.
    t->reloadData();
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(t), range(0, 5));
    EXPECT_EQ(corner(t, 0), Vec2(100, 100));
    EXPECT_EQ(corner(t, 5), Vec2(100, 350));
    t->scrollToCell(10, false);
    // In this order a scrolled-to row lands at the bottom edge, where row 0 started, instead of at
    // the top.
    EXPECT_EQ(corner(t, 10), Vec2(100, 100));
}

TEST_F(TableViewTest, ReloadKeepsTheScrolledDistanceWithinTheNewLimits) {
    TableView* t = makeTable();
    t->setContentOffset(Vec2(0, -4700 + 1000));
    rows.recycled.clear();
    t->reloadData();
    EXPECT_EQ(shown(t), range(20, 25));
    // A reload recycles all six visible cells, even though the same rows come back.
    EXPECT_EQ(rows.recycled.size(), 6u);

    rows.count = 10;  // a claim removed most rows
    t->reloadData();
    // Ten rows are 500 high, so at most 200 can be scrolled. The earlier 1000 is cut to that,
    // which is offset 0 and starts at row 200 / 50 = 4.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(t), range(4, 9));
    rows.count = 0;
    t->reloadData();
    EXPECT_EQ(t->visibleCellCount(), 0u);
    // With no content the offset is the whole view height, 300 - 0, which keeps the empty
    // content's top at the top of the view.
    EXPECT_EQ(t->describe(), "view=(200,300) content=(200,0) offset=(0,300) zoom=1 clip cells=0 shown=0");
}

}  // namespace
}  // namespace widgets_test
