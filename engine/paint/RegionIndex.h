#pragma once
// Which fillable region each pixel of a page belongs to, with each region's bounds and size, so
// that fills and strokes stay inside the area where the child touched.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// A run of one region's pixels along a row.
struct RegionSpan {
    int y = 0;
    int x = 0;
    int length = 0;

    bool operator==(const RegionSpan&) const = default;
};

class RegionIndex {
public:
    static constexpr uint16_t kNone = 0xFFFF;

    RegionIndex() = default;
    // From a region map (R channel = id); empty() for an empty texture.
    static RegionIndex FromRegionMap(const Texture& regionMap);
    // The closed areas of an outline (alpha above half = line), for a page whose region map is
    // missing or of another size; line pixels go to the nearest area.
    static RegionIndex FromOutline(const Texture& outline);

    bool empty() const { return ids_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // kNone outside the page.
    uint16_t At(int x, int y) const;
    const uint16_t* Row(int y) const { return ids_.data() + static_cast<size_t>(y) * width_; }
    // Ids are 0..regionCount()-1; an id the map skips has no pixels and empty bounds.
    size_t regionCount() const { return bounds_.size(); }
    // The tight bounding box of the region's pixels.
    const PixelRect& Bounds(uint16_t id) const;
    size_t PixelCount(uint16_t id) const;
    // The region's pixels as runs, top row first, left to right within a row; computed once
    // with the index, so that a fill writes runs without testing pixels. Empty for an id
    // without pixels.
    std::span<const RegionSpan> Spans(uint16_t id) const;
    // The region under the point, or, when the point is on a line or on a region smaller than
    // minPixels, the nearest region of at least minPixels within radius; kNone if none.
    uint16_t RegionNear(int x, int y, int radius, size_t minPixels) const;

private:
    RegionIndex(int width, int height, std::vector<uint16_t> ids);
    void ComputeStats();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> ids_;
    std::vector<PixelRect> bounds_;
    std::vector<size_t> counts_;
    // Every region's spans in id order: those of region id run from spanStart_[id] up to
    // spanStart_[id + 1].
    std::vector<RegionSpan> spans_;
    std::vector<size_t> spanStart_;
};

}  // namespace engine
