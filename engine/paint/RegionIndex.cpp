/*
 * Turns a region map or a line drawing into one id per pixel, and answers queries about the
 * regions from tables derived from those ids. Both factories check the texture, build the ids and
 * pass them to the private constructor, which runs ComputeStats once. Bounds, counts and spans
 * therefore describe the same ids, and the query methods only read them. Any later change to ids_
 * would need ComputeStats again.
 */
#include "engine/paint/RegionIndex.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Outline pixels whose coverage is above half are lines.
constexpr uint8_t kLineAlpha = 128;
// Ids stop below kNone; further areas are left to the nearest search like line pixels.
constexpr uint32_t kMaxRegions = RegionIndex::kNone;
// Labels count up from 0, so the top values of the 32-bit range serve as markers: this one, and
// kLine just below it.
constexpr uint32_t kUnlabelled = std::numeric_limits<uint32_t>::max();

}  // namespace

// ids must hold width * height values in row order, since ComputeStats walks whole rows without
// checking the vector's size.
RegionIndex::RegionIndex(int width, int height, std::vector<uint16_t> ids)
    : width_(width), height_(height), ids_(std::move(ids)) {
    ComputeStats();
}

RegionIndex RegionIndex::FromRegionMap(const Texture& regionMap) {
    const int width = regionMap.width();
    const int height = regionMap.height();
    const std::vector<uint8_t>& rgba = regionMap.pixels();
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return {};
    }
    std::vector<uint16_t> ids(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < ids.size(); ++i) {
        // Only the red byte is read, so ids lie in 0..255 and no pixel of a region map becomes
        // kNone.
        ids[i] = rgba[i * 4];
    }
    return RegionIndex(width, height, std::move(ids));
}

RegionIndex RegionIndex::FromOutline(const Texture& outline) {
    const int width = outline.width();
    const int height = outline.height();
    const std::vector<uint8_t>& rgba = outline.pixels();
    const size_t count = static_cast<size_t>(width) * height;
    // The sign tests come first: with a negative side, count has already wrapped to a meaningless
    // value and must not be used.
    if (width <= 0 || height <= 0 || rgba.size() != count * 4) {
        return {};
    }

    // Areas are the 4-connected runs of non-line pixels; those touching the edge are all the
    // background, id 0, and the others are numbered by their first pixel in reading order.
    std::vector<uint32_t> component(count, kUnlabelled);
    // Indexed by component label, giving the final region id. Each component appends exactly one
    // entry when its search ends, which keeps the next label equal to the vector's size.
    std::vector<uint32_t> componentId;
    std::vector<uint32_t> queue;
    queue.reserve(count / 4 + 1);
    constexpr uint32_t kLine = kUnlabelled - 1;
    for (size_t i = 0; i < count; ++i) {
        // Alpha 129 is a line, while 128 still belongs to an area.
        if (rgba[i * 4 + 3] > kLineAlpha) {
            component[i] = kLine;
        }
    }
    uint32_t nextId = 1;
    for (size_t start = 0; start < count; ++start) {
        if (component[start] != kUnlabelled) {
            continue;
        }
        const auto label = static_cast<uint32_t>(componentId.size());
        bool touchesEdge = false;
        queue.clear();
        queue.push_back(static_cast<uint32_t>(start));
        component[start] = label;
        for (size_t head = 0; head < queue.size(); ++head) {
            const uint32_t p = queue[head];
            const int x = static_cast<int>(p % width);
            const int y = static_cast<int>(p / width);
            touchesEdge = touchesEdge || x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const auto visit = [&](uint32_t q) {
                if (component[q] == kUnlabelled) {
                    // The label is set when a pixel is queued, not when it is taken out; otherwise
                    // a pixel with two queued neighbours would enter the queue twice.
                    component[q] = label;
                    queue.push_back(q);
                }
            };
            if (x > 0)
                visit(p - 1);
            if (x + 1 < width)
                visit(p + 1);
            if (y > 0)
                visit(p - width);
            if (y + 1 < height)
                visit(p + width);
        }
        if (touchesEdge) {
            componentId.push_back(0);
        } else if (nextId < kMaxRegions) {
            // Background components use up no number, so enclosed areas get 1, 2, 3 and so on
            // without gaps, up to 65534.
            componentId.push_back(nextId++);
        } else {
            componentId.push_back(kNone);
        }
    }

    std::vector<uint16_t> ids(count, kNone);
    queue.clear();
    for (size_t i = 0; i < count; ++i) {
        // Line pixels have to be skipped before the lookup, because kLine is no index into
        // componentId.
        if (component[i] != kLine) {
            ids[i] = static_cast<uint16_t>(componentId[component[i]]);
        }
        if (ids[i] != kNone) {
            queue.push_back(static_cast<uint32_t>(i));
        }
    }
    // Line pixels take the id of the nearest area, searched from every area pixel at once.
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t p = queue[head];
        const int x = static_cast<int>(p % width);
        const int y = static_cast<int>(p / width);
        const auto spread = [&](uint32_t q) {
            // The queue grows outwards one step at a time, so the first id to reach a pixel is the
            // nearest, counted in horizontal and vertical steps. Three line pixels between area 1
            // on the left and area 2 on the right become 1, 1, 2. If the outline is all lines, the
            // queue starts empty and every id stays kNone.
            if (ids[q] == kNone) {
                ids[q] = ids[p];
                queue.push_back(q);
            }
        };
        if (y > 0)
            spread(p - width);
        if (x > 0)
            spread(p - 1);
        if (x + 1 < width)
            spread(p + 1);
        if (y + 1 < height)
            spread(p + width);
    }
    return RegionIndex(width, height, std::move(ids));
}

// Works in two passes over the same runs: the first measures each region and counts its runs, the
// second puts every run into the slot range reserved for its region. This gives one flat array
// grouped by id without sorting.
void RegionIndex::ComputeStats() {
    uint16_t highest = 0;
    bool any = false;
    for (const uint16_t id : ids_) {
        if (id != kNone) {
            highest = std::max(highest, id);
            any = true;
        }
    }
    // any tells a map whose only id is 0 from one without regions. Ids 0 and 2 alone give three
    // entries, with id 1 left empty.
    const size_t regions = any ? size_t{highest} + 1 : 0;
    // The starting values lie outside the page, so a region's first run replaces them.
    std::vector<int> left(regions, width_), top(regions, height_), right(regions, -1),
        bottom(regions, -1);
    std::vector<size_t> runs(regions, 0);
    counts_.assign(regions, 0);
    // Calls visit(id, y, x, length) for every run of equal ids of a region.
    const auto forEachRun = [this](auto visit) {
        for (int y = 0; y < height_; ++y) {
            const uint16_t* row = Row(y);
            int x = 0;
            while (x < width_) {
                const uint16_t id = row[x];
                const int start = x;
                while (x < width_ && row[x] == id) {
                    ++x;
                }
                if (id != kNone) {
                    visit(id, y, start, x - start);
                }
            }
        }
    };
    forEachRun([&](uint16_t id, int y, int x, int length) {
        counts_[id] += static_cast<size_t>(length);
        ++runs[id];
        left[id] = std::min(left[id], x);
        right[id] = std::max(right[id], x + length - 1);
        top[id] = std::min(top[id], y);
        // Rows are visited from the top down, so the latest row is the lowest so far.
        bottom[id] = y;
    });
    bounds_.assign(regions, PixelRect{});
    spanStart_.assign(regions + 1, 0);
    for (size_t id = 0; id < regions; ++id) {
        if (counts_[id] > 0) {
            bounds_[id] = {left[id], top[id], right[id] - left[id] + 1, bottom[id] - top[id] + 1};
        }
        // Running sum of the run counts: 2, 0 and 3 runs give the starts 0, 2, 2, 5. The extra
        // last entry lets Spans read id + 1 for the highest id too.
        spanStart_[id + 1] = spanStart_[id] + runs[id];
    }
    spans_.resize(spanStart_[regions]);
    // Write positions are a copy, because Spans still needs the unchanged starts.
    std::vector<size_t> next(spanStart_.begin(), spanStart_.begin() + static_cast<long>(regions));
    forEachRun([&](uint16_t id, int y, int x, int length) { spans_[next[id]++] = {y, x, length}; });
}

uint16_t RegionIndex::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kNone;
    }
    return ids_[static_cast<size_t>(y) * width_ + x];
}

const PixelRect& RegionIndex::Bounds(uint16_t id) const {
    // Static, so that the returned reference stays valid. kNone ends here too, as the table has at
    // most 65535 entries.
    static const PixelRect kEmpty;
    return id < bounds_.size() ? bounds_[id] : kEmpty;
}

size_t RegionIndex::PixelCount(uint16_t id) const {
    return id < counts_.size() ? counts_[id] : 0;
}

// The result is a view into spans_ and must not outlive the index or a change to it.
std::span<const RegionSpan> RegionIndex::Spans(uint16_t id) const {
    if (id >= bounds_.size()) {
        return {};
    }
    return std::span<const RegionSpan>(spans_).subspan(spanStart_[id],
                                                       spanStart_[id + 1] - spanStart_[id]);
}

uint16_t RegionIndex::RegionNear(int x, int y, int radius, size_t minPixels) const {
    const uint16_t under = At(x, y);
    if (under != kNone && PixelCount(under) >= minPixels) {
        return under;
    }
    // The nearest pixel of a big enough region within the circle; the first in reading order
    // wins a tie, so the same tap always gives the same region.
    uint16_t best = kNone;
    // One more than the squared radius, so that the strict comparison still accepts pixels exactly
    // on the circle. With radius 3 the limit is 10: an offset of (3, 0) gives 9 and counts, (3, 1)
    // gives 10 and does not.
    int64_t bestDistance = int64_t{radius} * radius + 1;
    // The window is cut to the page, so a point outside it can still find a region close to the
    // edge, and an empty index leaves nothing to loop over.
    const int top = std::max(y - radius, 0);
    const int bottom = std::min(y + radius, height_ - 1);
    const int left = std::max(x - radius, 0);
    const int right = std::min(x + radius, width_ - 1);
    for (int py = top; py <= bottom; ++py) {
        const uint16_t* row = Row(py);
        const int64_t dy = py - y;
        for (int px = left; px <= right; ++px) {
            const int64_t dx = px - x;
            const int64_t distance = dx * dx + dy * dy;
            const uint16_t id = row[px];
            if (distance < bestDistance && id != kNone && PixelCount(id) >= minPixels) {
                best = id;
                bestDistance = distance;
            }
        }
    }
    return best;
}

}  // namespace engine
