#pragma once
// Undo and redo of the paint layer, and of the glitter mask beside it, within a memory budget.
// Each step keeps only the pixels of the rows it changed, run-length packed, from the one side
// of the change the layer does not show; undoing or redoing swaps them with the layer's, so
// the steps never hold whole copies.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/paint/GlitterMask.h"
#include "engine/paint/PaintLayer.h"

namespace engine {

class UndoHistory {
public:
    static constexpr size_t kDefaultBudget = size_t{64} * 1024 * 1024;

    // The state changes are measured from: copies of a layer and of its glitter mask.
    struct Baseline {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        int glitterWidth = 0;
        int glitterHeight = 0;
        int glitterScale = 1;
        std::vector<uint8_t> glitterPixels;
    };

    explicit UndoHistory(size_t budgetBytes = kDefaultBudget);

    // The copies Reset takes, made on any thread, so that a page opened on a worker does not
    // copy its layer on the main thread.
    static Baseline TakeBaseline(const PaintLayer& layer, const GlitterMask* glitter = nullptr);
    // Forgets every step and takes the layer (and the glitter mask, when given) as they stand
    // as the state changes are measured from (a new page, a restored picture). The same mask,
    // or none, must then be passed to every call.
    void Reset(const PaintLayer& layer, const GlitterMask* glitter = nullptr);
    // The same with the copies taken before; the layer and the mask must not have changed since.
    void Reset(Baseline baseline);
    // Makes one step of what changed in the layer and the mask inside rect (page pixels) since
    // the last record, and clears the redo side. False when nothing there changed: no step is
    // made. A layer or mask of another size than at Reset starts the history again from them.
    bool Record(const PaintLayer& layer, const PixelRect& rect,
                const GlitterMask* glitter = nullptr);
    // Each returns the rectangle (page pixels) it changed, marked dirty on the layer; empty
    // when there was nothing to undo or redo, or the layer or mask is not the one recorded.
    PixelRect Undo(PaintLayer& layer, GlitterMask* glitter = nullptr);
    PixelRect Redo(PaintLayer& layer, GlitterMask* glitter = nullptr);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }
    // Bytes held by the steps, paint and glitter, against the budget; the baseline copies are
    // not counted.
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
        // Rows of mask cells, in cell coordinates.
        std::vector<RowDelta> glitterRows;
        size_t bytes = 0;
    };

    bool Matches(const PaintLayer& layer, const GlitterMask* glitter) const;
    // Replaces the step's pixels with the layer's and the layer's with the step's.
    void Swap(Step& step, PaintLayer& layer, GlitterMask* glitter);
    void DropOldestOverBudget();
    void ClearRedo();

    size_t budget_;
    size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    // The layer as of the last record, undo or redo.
    std::vector<uint8_t> baseline_;
    int glitterWidth_ = 0;
    int glitterHeight_ = 0;
    int glitterScale_ = 1;
    std::vector<uint8_t> glitterBaseline_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
};

}  // namespace engine
