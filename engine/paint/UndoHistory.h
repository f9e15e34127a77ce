#pragma once
// Undo and redo of the paint layer within a memory budget. Each step keeps only the pixels of
// the rows it changed, run-length packed, from the one side of the change the layer does not
// show; undoing or redoing swaps them with the layer's, so the steps never hold whole copies.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/paint/PaintLayer.h"

namespace engine {

class UndoHistory {
public:
    static constexpr size_t kDefaultBudget = size_t{64} * 1024 * 1024;

    explicit UndoHistory(size_t budgetBytes = kDefaultBudget);

    // Forgets every step and takes the layer as it stands as the state changes are measured
    // from (a new page, a restored picture).
    void Reset(const PaintLayer& layer);
    // Makes one step of what changed in the layer inside rect since the last record, and
    // clears the redo side. False when nothing there changed: no step is made.
    bool Record(const PaintLayer& layer, const PixelRect& rect);
    // Each returns the rectangle it changed (marked dirty on the layer); empty when there was
    // nothing to undo or redo.
    PixelRect Undo(PaintLayer& layer);
    PixelRect Redo(PaintLayer& layer);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }
    // Bytes held by the steps, against the budget; the baseline copy is not counted.
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }

private:
    // One changed row: pixels x..x+width-1 of row y, packed.
    struct RowDelta {
        int y = 0;
        int x = 0;
        int width = 0;
        std::vector<uint8_t> packed;
    };
    struct Step {
        PixelRect rect;
        std::vector<RowDelta> rows;
        size_t bytes = 0;
    };

    // Replaces the step's pixels with the layer's and the layer's with the step's.
    void Swap(Step& step, PaintLayer& layer);
    void DropOldestOverBudget();
    void ClearRedo();

    size_t budget_;
    size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    // The layer as of the last record, undo or redo.
    std::vector<uint8_t> baseline_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
};

}  // namespace engine
