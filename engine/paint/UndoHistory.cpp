#include "engine/paint/UndoHistory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Packed pixels are tokens: a two-byte count, then either that many pixels as they are or,
// with the top bit set, one pixel repeated. Fills and clears shrink to a few bytes a row.
constexpr int kMaxRun = 0x8000;
constexpr uint16_t kRepeatBit = 0x8000;
// Shorter repeats cost more as tokens than as part of a literal run.
constexpr int kMinRepeat = 3;

bool SamePixel(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, 4) == 0;
}

void PutToken(std::vector<uint8_t>& out, uint16_t token) {
    out.push_back(static_cast<uint8_t>(token & 0xFF));
    out.push_back(static_cast<uint8_t>(token >> 8));
}

void PutLiteral(std::vector<uint8_t>& out, const uint8_t* pixels, int count) {
    while (count > 0) {
        const int chunk = std::min(count, kMaxRun);
        PutToken(out, static_cast<uint16_t>(chunk - 1));
        out.insert(out.end(), pixels, pixels + static_cast<size_t>(chunk) * 4);
        pixels += static_cast<size_t>(chunk) * 4;
        count -= chunk;
    }
}

std::vector<uint8_t> Pack(const uint8_t* pixels, int count) {
    std::vector<uint8_t> out;
    int literalStart = 0;
    int i = 0;
    while (i < count) {
        int run = 1;
        while (i + run < count && run < kMaxRun &&
               SamePixel(pixels + static_cast<size_t>(i) * 4,
                         pixels + static_cast<size_t>(i + run) * 4)) {
            ++run;
        }
        if (run < kMinRepeat) {
            ++i;
            continue;
        }
        PutLiteral(out, pixels + static_cast<size_t>(literalStart) * 4, i - literalStart);
        PutToken(out, static_cast<uint16_t>(kRepeatBit | (run - 1)));
        out.insert(out.end(), pixels + static_cast<size_t>(i) * 4,
                   pixels + static_cast<size_t>(i) * 4 + 4);
        i += run;
        literalStart = i;
    }
    PutLiteral(out, pixels + static_cast<size_t>(literalStart) * 4, count - literalStart);
    out.shrink_to_fit();
    return out;
}

void Unpack(const std::vector<uint8_t>& packed, uint8_t* out) {
    size_t pos = 0;
    while (pos + 2 <= packed.size()) {
        const auto token = static_cast<uint16_t>(packed[pos] | (packed[pos + 1] << 8));
        pos += 2;
        const int count = (token & ~kRepeatBit) + 1;
        if (token & kRepeatBit) {
            for (int i = 0; i < count; ++i) {
                std::memcpy(out + static_cast<size_t>(i) * 4, packed.data() + pos, 4);
            }
            pos += 4;
        } else {
            std::memcpy(out, packed.data() + pos, static_cast<size_t>(count) * 4);
            pos += static_cast<size_t>(count) * 4;
        }
        out += static_cast<size_t>(count) * 4;
    }
}

size_t RowBytes(const std::vector<uint8_t>& packed) {
    return packed.capacity() + 16;
}

}  // namespace

UndoHistory::UndoHistory(size_t budgetBytes) : budget_(budgetBytes) {}

void UndoHistory::Reset(const PaintLayer& layer) {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    width_ = layer.width();
    height_ = layer.height();
    baseline_ = layer.pixels();
}

bool UndoHistory::Record(const PaintLayer& layer, const PixelRect& rect) {
    if (layer.width() != width_ || layer.height() != height_ ||
        layer.pixels().size() != baseline_.size()) {
        Reset(layer);
        return false;
    }
    const PixelRect area = layer.Clip(rect);
    if (area.empty()) {
        return false;
    }
    Step step;
    int left = area.x + area.width;
    int right = area.x;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const uint8_t* now = layer.Row(y) + static_cast<size_t>(area.x) * 4;
        uint8_t* before = baseline_.data() + (static_cast<size_t>(y) * width_ + area.x) * 4;
        const size_t spanBytes = static_cast<size_t>(area.width) * 4;
        if (std::memcmp(now, before, spanBytes) == 0) {
            continue;
        }
        int first = 0;
        while (SamePixel(now + static_cast<size_t>(first) * 4,
                         before + static_cast<size_t>(first) * 4)) {
            ++first;
        }
        int last = area.width - 1;
        while (SamePixel(now + static_cast<size_t>(last) * 4,
                         before + static_cast<size_t>(last) * 4)) {
            --last;
        }
        const int width = last - first + 1;
        RowDelta row{y, area.x + first, width,
                     Pack(before + static_cast<size_t>(first) * 4, width)};
        step.bytes += RowBytes(row.packed);
        std::memcpy(before + static_cast<size_t>(first) * 4, now + static_cast<size_t>(first) * 4,
                    static_cast<size_t>(width) * 4);
        left = std::min(left, row.x);
        right = std::max(right, row.x + width);
        step.rows.push_back(std::move(row));
    }
    if (step.rows.empty()) {
        return false;
    }
    step.rect = {left, step.rows.front().y, right - left,
                 step.rows.back().y - step.rows.front().y + 1};
    ClearRedo();
    bytes_ += step.bytes;
    undo_.push_back(std::move(step));
    DropOldestOverBudget();
    return true;
}

void UndoHistory::Swap(Step& step, PaintLayer& layer) {
    std::vector<uint8_t> stored;
    bytes_ -= step.bytes;
    step.bytes = 0;
    for (RowDelta& row : step.rows) {
        const size_t spanBytes = static_cast<size_t>(row.width) * 4;
        stored.resize(spanBytes);
        Unpack(row.packed, stored.data());
        uint8_t* shown = layer.Row(row.y) + static_cast<size_t>(row.x) * 4;
        row.packed = Pack(shown, row.width);
        std::memcpy(shown, stored.data(), spanBytes);
        std::memcpy(baseline_.data() + (static_cast<size_t>(row.y) * width_ + row.x) * 4,
                    stored.data(), spanBytes);
        step.bytes += RowBytes(row.packed);
    }
    bytes_ += step.bytes;
    layer.MarkDirty(step.rect);
}

PixelRect UndoHistory::Undo(PaintLayer& layer) {
    if (undo_.empty() || layer.pixels().size() != baseline_.size()) {
        return {};
    }
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Swap(step, layer);
    const PixelRect rect = step.rect;
    redo_.push_back(std::move(step));
    DropOldestOverBudget();
    return rect;
}

PixelRect UndoHistory::Redo(PaintLayer& layer) {
    if (redo_.empty() || layer.pixels().size() != baseline_.size()) {
        return {};
    }
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Swap(step, layer);
    const PixelRect rect = step.rect;
    undo_.push_back(std::move(step));
    DropOldestOverBudget();
    return rect;
}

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

void UndoHistory::ClearRedo() {
    for (const Step& step : redo_) {
        bytes_ -= step.bytes;
    }
    redo_.clear();
}

}  // namespace engine
