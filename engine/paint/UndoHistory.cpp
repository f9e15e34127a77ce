/*
 * Finds what changed by comparing the layer with a baseline copy, row by row, and stores the
 * baseline's side of each changed span packed. Record compares, packs and brings the baseline up
 * to the layer; Undo and Redo both run Swap, which exchanges the packed pixels with the shown ones
 * and writes them to the baseline too. Layer and baseline therefore agree on those pixels after
 * each call, which the next comparison relies on. Sizes are checked before pixels are touched, and
 * Record answers a mismatch with a Reset. bytes_ follows the packed size of the steps on both
 * sides.
 */
#include "engine/paint/UndoHistory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Packed pixels are tokens: a two-byte count, then either that many pixels as they are or,
// with the top bit set, one pixel repeated. Fills and clears shrink to a few bytes a row.
// Paint pixels are four bytes, glitter cells one.
constexpr int kMaxRun = 0x8000;
// Counts are stored less one, so 1 to 0x8000 fit in the 15 bits below this flag.
constexpr uint16_t kRepeatBit = 0x8000;
// Shorter repeats cost more as tokens than as part of a literal run.
constexpr int kMinRepeat = 3;

template <int kBytes>
bool SamePixel(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, kBytes) == 0;
}

// Low byte first; Unpack puts the two together in the same order.
void PutToken(std::vector<uint8_t>& out, uint16_t token) {
    out.push_back(static_cast<uint8_t>(token & 0xFF));
    out.push_back(static_cast<uint8_t>(token >> 8));
}

// Writes the pixels in chunks of at most kMaxRun, each behind its own token. A count of zero
// writes nothing, which Pack relies on when two repeats adjoin or a row ends in one.
template <int kBytes>
void PutLiteral(std::vector<uint8_t>& out, const uint8_t* pixels, int count) {
    while (count > 0) {
        const int chunk = std::min(count, kMaxRun);
        PutToken(out, static_cast<uint16_t>(chunk - 1));
        out.insert(out.end(), pixels, pixels + static_cast<size_t>(chunk) * kBytes);
        pixels += static_cast<size_t>(chunk) * kBytes;
        count -= chunk;
    }
}

// How many pixels from pixels[0] on, up to limit, repeat pixels[0]. Long repeats (fills,
// clears) are compared a block at a time; other pixels stop it after a compare or two.
template <int kBytes>
int RunLength(const uint8_t* pixels, int limit) {
    constexpr int kBlockPixels = 64 / kBytes;
    int run = 1;
    while (run < limit && run < kMinRepeat &&
           SamePixel<kBytes>(pixels, pixels + static_cast<size_t>(run) * kBytes)) {
        ++run;
    }
    if (run < kMinRepeat) {
        return run;
    }
    // Filled with the first pixel only once the repeat is worth a token: 16 paint pixels or 64
    // glitter cells.
    uint8_t block[64];
    for (int i = 0; i < kBlockPixels; ++i) {
        std::memcpy(block + i * kBytes, pixels, kBytes);
    }
    while (run + kBlockPixels <= limit &&
           std::memcmp(pixels + static_cast<size_t>(run) * kBytes, block, sizeof(block)) == 0) {
        run += kBlockPixels;
    }
    // Less than a block is left, or the mismatch lies within the next one, so the exact end is
    // found pixel by pixel.
    while (run < limit && SamePixel<kBytes>(pixels, pixels + static_cast<size_t>(run) * kBytes)) {
        ++run;
    }
    return run;
}

// Pixels wait as a pending literal from literalStart until a repeat of kMinRepeat or more turns up
// or the row ends. For the one-byte cells 1 2 2 5 5 5 5 the pair of 2s stays in the literal, 02 00
// 01 02 02, and the repeat follows as 03 80 05: eight bytes in all.
template <int kBytes>
std::vector<uint8_t> Pack(const uint8_t* pixels, int count) {
    std::vector<uint8_t> out;
    int literalStart = 0;
    int i = 0;
    while (i < count) {
        const uint8_t* at = pixels + static_cast<size_t>(i) * kBytes;
        // Capped at kMaxRun so that run - 1 stays clear of the repeat bit; 40000 equal pixels
        // become repeats of 32768 and 7232.
        const int run = RunLength<kBytes>(at, std::min(count - i, kMaxRun));
        if (run < kMinRepeat) {
            ++i;
            continue;
        }
        PutLiteral<kBytes>(out, pixels + static_cast<size_t>(literalStart) * kBytes,
                           i - literalStart);
        PutToken(out, static_cast<uint16_t>(kRepeatBit | (run - 1)));
        out.insert(out.end(), at, at + kBytes);
        i += run;
        literalStart = i;
    }
    PutLiteral<kBytes>(out, pixels + static_cast<size_t>(literalStart) * kBytes,
                       count - literalStart);
    // RowBytes charges the capacity to the budget, so spare room is offered back before it counts.
    out.shrink_to_fit();
    return out;
}

// out must have room for all the pixels that were packed, as the tokens alone decide how much is
// written.
template <int kBytes>
void Unpack(const std::vector<uint8_t>& packed, uint8_t* out) {
    size_t pos = 0;
    while (pos + 2 <= packed.size()) {
        const auto token = static_cast<uint16_t>(packed[pos] | (packed[pos + 1] << 8));
        pos += 2;
        const size_t bytes = static_cast<size_t>((token & ~kRepeatBit) + 1) * kBytes;
        if (token & kRepeatBit) {
            // The pixel once, then the part already written copied onto what follows it,
            // doubling each time.
            std::memcpy(out, packed.data() + pos, kBytes);
            // Source and target do not overlap, as each copy reads only from the first done bytes.
            // For 20 bytes of a four-byte pixel the copies are 4, 8 and 4 bytes.
            for (size_t done = kBytes; done < bytes; done *= 2) {
                std::memcpy(out + done, out, std::min(done, bytes - done));
            }
            pos += kBytes;
        } else {
            std::memcpy(out, packed.data() + pos, bytes);
            pos += bytes;
        }
        out += bytes;
    }
}

// Charges the memory the vector holds rather than the bytes in use, plus a fixed amount for each
// row.
size_t RowBytes(const std::vector<uint8_t>& packed) {
    return packed.capacity() + 16;
}

// Calls emit(y, x, width, packed) for every row of area where now differs from before, with
// the before side of the changed span packed, and brings before up to now. Both images are
// stride pixels wide. Returns the rectangle of the changed spans.
template <int kBytes, class Emit>
PixelRect DiffRows(const uint8_t* now, uint8_t* before, int stride, const PixelRect& area,
                   Emit emit) {
    // Set inside out, so that the first changed row replaces both through min and max; a top below
    // zero means no row has changed yet.
    int left = area.x + area.width;
    int right = area.x;
    int top = -1;
    int bottom = -1;
    const size_t spanBytes = static_cast<size_t>(area.width) * kBytes;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const size_t offset = (static_cast<size_t>(y) * stride + area.x) * kBytes;
        const uint8_t* nowRow = now + offset;
        uint8_t* beforeRow = before + offset;
        if (std::memcmp(nowRow, beforeRow, spanBytes) == 0) {
            continue;
        }
        // The rows are known to differ, so this scan and the one from the right both stop inside
        // the span without a bounds check.
        int first = 0;
        while (SamePixel<kBytes>(nowRow + static_cast<size_t>(first) * kBytes,
                                 beforeRow + static_cast<size_t>(first) * kBytes)) {
            ++first;
        }
        int last = area.width - 1;
        while (SamePixel<kBytes>(nowRow + static_cast<size_t>(last) * kBytes,
                                 beforeRow + static_cast<size_t>(last) * kBytes)) {
            --last;
        }
        const int width = last - first + 1;
        uint8_t* changed = beforeRow + static_cast<size_t>(first) * kBytes;
        // Packed before the copy below, which overwrites the earlier pixels. Equal pixels between
        // first and last go along, so a row gives one span: changes at 3 and 9 make a width of 7.
        emit(y, area.x + first, width, Pack<kBytes>(changed, width));
        std::memcpy(changed, nowRow + static_cast<size_t>(first) * kBytes,
                    static_cast<size_t>(width) * kBytes);
        left = std::min(left, area.x + first);
        right = std::max(right, area.x + first + width);
        top = top < 0 ? y : top;
        bottom = y;
    }
    if (top < 0) {
        return {};
    }
    return {left, top, right - left, bottom - top + 1};
}

// Puts the packed pixels into shown and baseline, and packs what shown held in their place.
template <int kBytes>
void SwapRow(std::vector<uint8_t>& packed, uint8_t* shown, uint8_t* baseline, int width,
             std::vector<uint8_t>& scratch) {
    const size_t spanBytes = static_cast<size_t>(width) * kBytes;
    scratch.resize(spanBytes);
    // Unpacked first, because packed is then reused for the shown pixels. As it holds the other
    // side afterwards, the same row serves the opposite direction next time.
    Unpack<kBytes>(packed, scratch.data());
    packed = Pack<kBytes>(shown, width);
    std::memcpy(shown, scratch.data(), spanBytes);
    std::memcpy(baseline, scratch.data(), spanBytes);
}

}  // namespace

UndoHistory::UndoHistory(size_t budgetBytes) : budget_(budgetBytes) {}

UndoHistory::Baseline UndoHistory::TakeBaseline(const PaintLayer& layer,
                                                const GlitterMask* glitter) {
    // Without a mask the sizes are 0 and the pixels empty, which Matches reads as no mask.
    return {layer.width(),
            layer.height(),
            layer.pixels(),
            glitter ? glitter->width() : 0,
            glitter ? glitter->height() : 0,
            glitter ? glitter->scale() : 1,
            glitter ? glitter->pixels() : std::vector<uint8_t>{}};
}

void UndoHistory::Reset(const PaintLayer& layer, const GlitterMask* glitter) {
    Reset(TakeBaseline(layer, glitter));
}

void UndoHistory::Reset(Baseline baseline) {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    width_ = baseline.width;
    height_ = baseline.height;
    baseline_ = std::move(baseline.pixels);
    glitterWidth_ = baseline.glitterWidth;
    glitterHeight_ = baseline.glitterHeight;
    glitterScale_ = baseline.glitterScale;
    glitterBaseline_ = std::move(baseline.glitterPixels);
}

// Record, Undo and Redo index raw pixels by the stored widths, so equal sizes here keep their
// offsets inside the buffers. A null mask matches only a baseline without glitter cells.
bool UndoHistory::Matches(const PaintLayer& layer, const GlitterMask* glitter) const {
    const bool layerMatches = layer.width() == width_ && layer.height() == height_ &&
                              layer.pixels().size() == baseline_.size();
    if (!glitter) {
        return layerMatches && glitterBaseline_.empty();
    }
    return layerMatches && glitter->width() == glitterWidth_ &&
           glitter->height() == glitterHeight_ && glitter->scale() == glitterScale_ &&
           glitter->pixels().size() == glitterBaseline_.size();
}

bool UndoHistory::Record(const PaintLayer& layer, const PixelRect& rect,
                         const GlitterMask* glitter) {
    if (!Matches(layer, glitter)) {
        Reset(layer, glitter);
        return false;
    }
    const PixelRect area = layer.Clip(rect);
    if (area.empty()) {
        return false;
    }
    Step step;
    // Makes the emit for one of the step's row lists. It holds references into step, so step must
    // stay in place until both comparisons are done.
    const auto keep = [&step](std::vector<RowDelta>& rows) {
        return [&step, &rows](int y, int x, int width, std::vector<uint8_t> packed) {
            step.bytes += RowBytes(packed);
            rows.push_back({y, x, width, std::move(packed)});
        };
    };
    PixelRect changed =
        DiffRows<4>(layer.pixels().data(), baseline_.data(), width_, area, keep(step.rows));
    // Matches has made sure that a mask was passed when this baseline holds cells.
    if (!glitterBaseline_.empty()) {
        // The cells that cover the area.
        const int scale = glitterScale_;
        // With a scale of 4, an area from x 10 to 14 takes cells 2 and 3, which are pixels 8 to
        // 15. The right and bottom edges are exclusive and held to the mask's size.
        const int cellLeft = area.x / scale;
        const int cellTop = area.y / scale;
        const int cellRight = std::min((area.x + area.width - 1) / scale + 1, glitterWidth_);
        const int cellBottom = std::min((area.y + area.height - 1) / scale + 1, glitterHeight_);
        const PixelRect cells{cellLeft, cellTop, cellRight - cellLeft, cellBottom - cellTop};
        if (!cells.empty()) {
            const PixelRect marked = DiffRows<1>(glitter->pixels().data(), glitterBaseline_.data(),
                                                 glitterWidth_, cells, keep(step.glitterRows));
            if (!marked.empty()) {
                // Scaled back to page pixels, whole cells can reach past the layer's edge, hence
                // the clip.
                changed = PixelRect::Union(
                    changed, layer.Clip({marked.x * scale, marked.y * scale, marked.width * scale,
                                         marked.height * scale}));
            }
        }
    }
    if (step.rows.empty() && step.glitterRows.empty()) {
        return false;
    }
    step.rect = changed;
    // Only a real change gets here, so a record that finds nothing leaves the redo steps alone.
    ClearRedo();
    bytes_ += step.bytes;
    undo_.push_back(std::move(step));
    DropOldestOverBudget();
    return true;
}

// Undo and redo are the same exchange. The step's bytes leave the total first and return
// recounted, since the other side of a change may pack to another size.
void UndoHistory::Swap(Step& step, PaintLayer& layer, GlitterMask* glitter) {
    std::vector<uint8_t> scratch;
    bytes_ -= step.bytes;
    step.bytes = 0;
    for (RowDelta& row : step.rows) {
        const size_t offset = static_cast<size_t>(row.y) * width_ + row.x;
        SwapRow<4>(row.packed, layer.pixels().data() + offset * 4, baseline_.data() + offset * 4,
                   row.width, scratch);
        step.bytes += RowBytes(row.packed);
    }
    // Rows of cells exist only in steps recorded with a mask, and Matches has required one since,
    // so glitter is not null here.
    for (RowDelta& row : step.glitterRows) {
        const size_t offset = static_cast<size_t>(row.y) * glitterWidth_ + row.x;
        SwapRow<1>(row.packed, glitter->pixels().data() + offset, glitterBaseline_.data() + offset,
                   row.width, scratch);
        step.bytes += RowBytes(row.packed);
    }
    bytes_ += step.bytes;
    // The rectangle takes in the changed cells as well, so a change of glitter alone also marks
    // the layer dirty.
    layer.MarkDirty(step.rect);
}

PixelRect UndoHistory::Undo(PaintLayer& layer, GlitterMask* glitter) {
    if (undo_.empty() || !Matches(layer, glitter)) {
        return {};
    }
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Swap(step, layer, glitter);
    const PixelRect rect = step.rect;
    redo_.push_back(std::move(step));
    // The side now held may pack larger than the one before, so the budget is checked again.
    DropOldestOverBudget();
    return rect;
}

// Mirrors Undo: the back of redo_ is the step undone last, and so the one next to the picture.
PixelRect UndoHistory::Redo(PaintLayer& layer, GlitterMask* glitter) {
    if (redo_.empty() || !Matches(layer, glitter)) {
        return {};
    }
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Swap(step, layer, glitter);
    const PixelRect rect = step.rect;
    undo_.push_back(std::move(step));
    DropOldestOverBudget();
    return rect;
}

// Takes the oldest undo steps until the total fits. A step larger than the whole budget goes too,
// even one just recorded.
void UndoHistory::DropOldestOverBudget() {
    while (bytes_ > budget_ && !undo_.empty()) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
    // Redo steps go last, the one furthest from the picture first.
    while (bytes_ > budget_ && !redo_.empty()) {
        bytes_ -= redo_.front().bytes;
        redo_.erase(redo_.begin());
    }
}

// bytes_ counts both sides together, so the redo share is taken off before the steps are gone.
void UndoHistory::ClearRedo() {
    for (const Step& step : redo_) {
        bytes_ -= step.bytes;
    }
    redo_.clear();
}

}  // namespace engine
