/*
 * Shows a long list in a scroll view while keeping nodes only for the cells in sight. reloadData
 * asks the data source for the count and sizes and sums them into positions_, the start of each
 * cell along the scroll axis. Every scroll then runs layoutVisibleCells, which finds the visible
 * range in positions_, recycles cells that left it and builds those that entered. Cells in use sit
 * in used_ by index; recycled ones wait in freed_ until the data source takes them with
 * dequeueCell. A change of count, sizes, direction or fill order needs a new reloadData.
 */
#include "engine/table_view.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return createWith<TableViewCell>();
}

std::string TableViewCell::describe() const {
    return "idx=" + std::to_string(idx_);
}

TableView* TableView::create(TableViewDataSource* source, Size size, Node* container) {
    return createWith<TableView>(source, size, container);
}

TableView::TableView() = default;
TableView::~TableView() = default;

bool TableView::init(TableViewDataSource* source, Size size, Node* container) {
    if (!ScrollView::init(size, container)) return false;
    ScrollView::setDirection(Direction::Vertical);
    // Must be set before reloadData, which takes a null source as an empty list.
    source_ = source;
    reloadData();
    return true;
}

void TableView::setDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    ScrollView::setDelegate(d);
}

void TableView::setDirection(Direction d) {
    // The old offset means nothing along another axis, so the next reload starts at the leading
    // edge instead of keeping the distance.
    if (d != getDirection()) needsLeadingOffset_ = true;
    ScrollView::setDirection(d);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order != fillOrder_) needsLeadingOffset_ = true;
    fillOrder_ = order;
}

float TableView::scrollDistance() const {
    Vec2 off = getContentOffset();
    if (!isVertical()) return -off.x;
    if (fillOrder_ == VerticalFillOrder::BottomUp) return -off.y;
    // From the top: how far the content's top edge lies above the view's top edge.
    return off.y + getContentSize().height * getZoomScale() - getViewSize().height;
}

Vec2 TableView::offsetForDistance(float d) const {
    Vec2 off = getContentOffset();
    if (!isVertical()) return Vec2(-d, off.y);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Vec2(off.x, -d);
    // The inverse of scrollDistance: with the same sizes, distance 100 gives 300 + 100 - 1000 =
    // -600.
    return Vec2(off.x, getViewSize().height + d - getContentSize().height * getZoomScale());
}

Vec2 TableView::offsetForCell(ssize_t idx) const {
    if (count_ <= 0) return clampOffset(getContentOffset());
    idx = std::clamp<ssize_t>(idx, 0, count_ - 1);
    // positions_ is unscaled while offsets are in view units, hence the zoom.
    return clampOffset(offsetForDistance(positions_[static_cast<size_t>(idx)] * getZoomScale()));
}

Rect TableView::cellRect(ssize_t idx) const {
    if (idx < 0 || idx >= count_) return Rect::ZERO;
    auto i = static_cast<size_t>(idx);
    float start = positions_[i], length = positions_[i + 1] - positions_[i];
    Size content = getContentSize();
    if (!isVertical()) return Rect(start, 0, length, content.height);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Rect(0, start, content.width, length);
    // The y axis points up, so a top-down list counts from the content's height: lengths 100, 50
    // and 100 put cell 1 at y 250 - 100 - 50 = 100.
    return Rect(0, content.height - start - length, content.width, length);
}

void TableView::reloadData() {
    if (layingOut_) {
        // Asked for from inside the data source: done once the current layout is over.
        reloadPending_ = true;
        return;
    }
    releaseTouchedCell();
    // Copied out first, because recycle erases from used_ and would upset a loop over it.
    std::vector<TableViewCell*> shown;
    for (auto& [idx, cell] : used_)
        shown.push_back(cell.get());
    for (auto* cell : shown)
        recycle(cell);

    // Measured before the content size changes below, since a top-down distance depends on the old
    // height. Keeping the distance from the leading edge leaves the view in place when cells are
    // added at the far end.
    float kept = needsLeadingOffset_ ? 0 : scrollDistance();
    needsLeadingOffset_ = false;
    count_ = source_ ? std::max<ssize_t>(source_->numberOfCellsInTableView(this), 0) : 0;
    // One entry more than there are cells: lengths 40 and 60 give 0, 40, 100. The last entry is
    // the total, and an empty list still has its 0.
    positions_.assign(static_cast<size_t>(count_) + 1, 0);
    for (ssize_t i = 0; i < count_; ++i) {
        Size s = source_->tableCellSizeForIndex(this, i);
        // A negative length counts as 0, which keeps positions_ in rising order for the binary
        // searches in layoutVisibleCells.
        float length = std::max(isVertical() ? s.height : s.width, 0.0f);
        positions_[static_cast<size_t>(i) + 1] = positions_[static_cast<size_t>(i)] + length;
    }
    Size view = getViewSize();
    float total = positions_.back();
    // Set on the container directly: the offset below lays the cells out once.
    if (Node* c = getContainer())
        c->setContentSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
    // A list pulled past its leading edge has a negative distance and goes back to 0.
    applyOffset(offsetForDistance(std::max(kept, 0.0f)));
}

void TableView::onScrolled() {
    layoutVisibleCells();
    ScrollView::onScrolled();
}

void TableView::layoutVisibleCells() {
    // Data source and delegate calls made below may scroll the table; the nested call returns
    // here, so used_ is not changed by a second layout in the middle of this one.
    if (layingOut_ || !getContainer()) return;
    layingOut_ = true;
    // An empty range: when the positions do not fit the count, or there are no cells, every shown
    // cell is recycled.
    ssize_t first = 0, last = -1;
    if (count_ > 0 && static_cast<ssize_t>(positions_.size()) == count_ + 1) {
        // The visible stretch of the container along the axis, from the leading edge.
        float zoom = getZoomScale() > 0 ? getZoomScale() : 1;
        Vec2 off = getContentOffset();
        Size view = getViewSize();
        float start, end;
        if (!isVertical()) {
            start = -off.x / zoom;
            end = (view.width - off.x) / zoom;
        } else {
            float lo = -off.y / zoom, hi = (view.height - off.y) / zoom;
            if (fillOrder_ == VerticalFillOrder::BottomUp) {
                start = lo;
                end = hi;
            } else {
                float h = getContentSize().height;
                // Turns upward coordinates into distances from the top: height 1000 with lo 600
                // and hi 900 gives 100 to 400.
                start = h - hi;
                end = h - lo;
            }
        }
        // First cell whose end lies beyond the start, last cell that begins before the end.
        first = std::upper_bound(positions_.begin(), positions_.end(), start) - positions_.begin() - 1;
        // With cells 100 long and a stretch of 100 to 400, first is 1 and last is 3; cells that
        // only touch an edge are left out.
        last = std::lower_bound(positions_.begin(), positions_.end(), end) - positions_.begin() - 1;
        // A stretch that begins before the list gives -1 and one that runs past its end gives
        // count_, so both are brought back to real indices.
        first = std::max<ssize_t>(first, 0);
        last = std::min<ssize_t>(last, count_ - 1);
    }
    std::vector<TableViewCell*> gone;
    for (auto& [idx, cell] : used_)
        if (idx < first || idx > last) gone.push_back(cell.get());
    // Recycling comes before building, so the data source can reuse the leaving cells for the
    // entering ones in the same pass.
    for (auto* cell : gone)
        recycle(cell);
    for (ssize_t i = first; i <= last; ++i)
        if (!used_.count(i)) buildCell(i);
    // Cleared before the pending reload, which would otherwise only postpone itself again.
    layingOut_ = false;
    if (reloadPending_) {
        reloadPending_ = false;
        reloadData();
    }
}

void TableView::buildCell(ssize_t idx) {
    if (!source_) return;
    RefPtr<TableViewCell> cell = source_->tableCellAtIndex(this, idx);
    if (!cell) {
        log("TableView: the data source gave no cell for index %zd", idx);
        return;
    }
    // A data source that hands out a cell still listed elsewhere moves it here.
    for (auto it = used_.begin(); it != used_.end(); ++it)
        if (it->second.get() == cell.get()) {
            used_.erase(it);
            break;
        }
    // The data source may hand out a cell without dequeuing it; left in the queue, it could be
    // given to a second index while shown here.
    freed_.erase(
        std::remove_if(freed_.begin(), freed_.end(), [&](const auto& c) { return c.get() == cell.get(); }),
        freed_.end());
    cell->setIdx(idx);
    cell->setIgnoreAnchorPointForPosition(false);
    // With the anchor at its corner, the cell's position is the origin of its cellRect.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(cellRect(idx).origin);
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container->addChild(cell.get());
    }
    used_[idx] = cell;
}

void TableView::recycle(TableViewCell* cell) {
    // Holds the cell while used_ and the container let go of it, until freed_ takes it over.
    RefPtr<TableViewCell> keep = cell;
    if (touchedCell_.get() == cell) releaseTouchedCell();
    // Told before the reset and the removal, while the cell is still listed and in place.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    for (auto it = used_.begin(); it != used_.end(); ++it)
        if (it->second.get() == cell) {
            used_.erase(it);
            break;
        }
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    freed_.push_back(keep);
}

// Builds a shown cell anew in its old place; its length is not asked for again, so a changed size
// needs reloadData. A cell out of sight is skipped, as it is built when it scrolls in.
void TableView::updateCellAtIndex(ssize_t idx) {
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    recycle(cell);
    buildCell(idx);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second.get();
}

// Gives the cell that has waited longest, or null when none waits and the data source has to make
// one.
TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    TableViewCell* cell = freed_.front().get();
    // The queue's hold passes to the pool: the cell lives on if the data source adds it.
    cell->retain();
    cell->autorelease();
    freed_.pop_front();
    return cell;
}

void TableView::scrollToCell(ssize_t idx, bool animated) {
    if (count_ <= 0) return;
    // An index out of range is clamped: 99 in a list of 10 scrolls to the last cell.
    Vec2 target = offsetForCell(idx);
    if (animated)
        setContentOffsetInDuration(target, kScrollToCellDuration);
    else
        setContentOffset(target);
}

TableViewCell* TableView::cellUnder(const Vec2& world) const {
    Node* container = getContainer();
    // Cells at the edges stick out of the view, so a point outside it must not hit them.
    if (!container || !isPointInView(world)) return nullptr;
    Vec2 local = container->convertToNodeSpace(world);
    for (auto& [idx, cell] : used_)
        if (cellRect(idx).containsPoint(local)) return cell.get();
    return nullptr;
}

void TableView::releaseTouchedCell() {
    if (!touchedCell_) return;
    // The member is emptied before the delegate is called, so a delegate that reloads from there
    // does not cause a second unhighlight.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_.reset();
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

void TableView::onTouchStarted(const Vec2& world) {
    // A second finger makes a pinch, which touches nothing.
    if (getTrackedTouchCount() > 1) {
        releaseTouchedCell();
        return;
    }
    TableViewCell* cell = cellUnder(world);
    if (!cell) return;
    touchedCell_ = cell;
    if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
}

void TableView::onTouchStartedMoving() {
    releaseTouchedCell();
}

void TableView::onTouchFinished(const Vec2& world, bool moved) {
    if (!touchedCell_) return;
    RefPtr<TableViewCell> cell = touchedCell_;
    releaseTouchedCell();
    // A tap counts only when the finger lifts over the cell it pressed. The lookup comes after the
    // unhighlight, so a cell recycled by that call is not reported unless it is shown there again.
    if (!moved && cellUnder(world) == cell.get() && tableDelegate_)
        tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::onTouchesDropped() {
    releaseTouchedCell();
}

std::string TableView::describe() const {
    return ScrollView::describe() + " cells=" + std::to_string(count_) +
           " shown=" + std::to_string(used_.size());
}

}  // namespace engine
