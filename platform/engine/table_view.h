// A list on a scroll view whose rows (cells) come from a data source, built only while they
// are on screen and reused through a queue when they scroll away.
//
// Choices of this stand-in:
// - Vertical tables fill from the top by default (index 0 at the top); horizontal tables run
//   left to right. A list shorter or narrower than the table keeps to that leading edge.
// - A cell is visible when any part of it lies strictly inside the view: a row that only touches
//   the view's edge is not built (100 rows of 50 in a view of 300 build 6 at rest, 7 part-way).
// - reloadData keeps the distance scrolled from the leading edge, within the new limits; the
//   first layout (at creation, or after the direction changes) starts at the leading edge.
// - A cell is touched when a touch that began on it ends on it without having moved more than
//   ScrollView::kMoveTolerance points; a drag scrolls and never touches.
#pragma once

#include <sys/types.h>

#include <deque>
#include <map>
#include <vector>

#include "engine/ref.h"
#include "engine/scroll_view.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
  public:
    static constexpr ssize_t kInvalidIndex = -1;
    static TableViewCell* create();
    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    // A recycled cell forgets its index.
    virtual void reset() { idx_ = kInvalidIndex; }

    std::string getTypeName() const override { return "TableViewCell"; }
    std::string describe() const override;

  private:
    ssize_t idx_ = kInvalidIndex;
};

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    // Usually a dequeued cell rebuilt for idx, or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TopDown, BottomUp };
    static constexpr float kScrollToCellDuration = 0.2f;

    // Lays out the first cells at once (the data source is asked right away).
    static TableView* create(TableViewDataSource* source, Size size, Node* container = nullptr);
    TableView();
    ~TableView() override;
    using ScrollView::init;
    bool init(TableViewDataSource* source, Size size, Node* container);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    TableViewDataSource* getDataSource() const { return source_; }
    // Also the scroll view's delegate, so it hears scrollViewDidScroll.
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // A new direction or order takes effect at the next reloadData.
    void setDirection(Direction d) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for the count, the sizes and every visible cell; the cells on
    // screen are recycled first.
    void reloadData();
    // Rebuilds the cell of `idx` when it is on screen; otherwise nothing happens.
    void updateCellAtIndex(ssize_t idx);
    // The on-screen cell of `idx`, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A recycled cell to rebuild, or null when the queue is empty.
    TableViewCell* dequeueCell();
    // Scrolls so that cell `idx` starts at the leading edge, as far as the limits allow; animated
    // over kScrollToCellDuration.
    void scrollToCell(ssize_t idx, bool animated);
    // The offset that puts cell `idx` at the leading edge, clamped.
    Vec2 offsetForCell(ssize_t idx) const;

    ssize_t numberOfCells() const { return count_; }
    size_t visibleCellCount() const { return used_.size(); }
    size_t queuedCellCount() const { return freed_.size(); }
    // The rectangle of a cell's slot in the container's space.
    Rect cellRect(ssize_t idx) const;

    std::string getTypeName() const override { return "TableView"; }
    std::string describe() const override;

  protected:
    void onScrolled() override;
    void onTouchStarted(const Vec2& world) override;
    void onTouchStartedMoving() override;
    void onTouchFinished(const Vec2& world, bool moved) override;
    void onTouchesDropped() override;

  private:
    bool isVertical() const { return getDirection() != Direction::Horizontal; }
    // Distance scrolled from the leading edge, in the view's points, and back.
    float scrollDistance() const;
    Vec2 offsetForDistance(float d) const;
    void layoutVisibleCells();
    void buildCell(ssize_t idx);
    void recycle(TableViewCell* cell);
    TableViewCell* cellUnder(const Vec2& world) const;
    void releaseTouchedCell();

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    ssize_t count_ = 0;
    // Leading-edge distance of each cell's start, plus the total at the end.
    std::vector<float> positions_;
    std::map<ssize_t, RefPtr<TableViewCell>> used_;
    std::deque<RefPtr<TableViewCell>> freed_;
    RefPtr<TableViewCell> touchedCell_;
    bool needsLeadingOffset_ = true;
    bool layingOut_ = false;
    bool reloadPending_ = false;
};

}  // namespace engine
