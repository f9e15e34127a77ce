#include "engine/render/DamageRegion.h"

#include <limits>

namespace engine {
namespace {

// Boxes that overlap become one, so that no pixel is composited twice, and so do boxes whose
// union costs little more than the two.
bool WorthMerging(const TexelBox& a, const TexelBox& b) {
    if (!TexelBox::Intersection(a, b).empty()) {
        return true;
    }
    const int64_t waste = TexelBox::Union(a, b).area() - a.area() - b.area();
    return waste * 8 <= a.area() + b.area();
}

}  // namespace

void DamageRegion::Add(const TexelBox& box) {
    if (box.empty()) {
        return;
    }
    TexelBox merged = box;
    for (size_t i = 0; i < boxes_.size();) {
        if (WorthMerging(merged, boxes_[i])) {
            merged = TexelBox::Union(merged, boxes_[i]);
            boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown box may reach boxes passed before.
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_.push_back(merged);
    if (boxes_.size() <= kMaxBoxes) {
        return;
    }
    // Too many: the pair whose union wastes least becomes one, which may overlap others; those
    // are merged in by adding it again.
    size_t first = 0;
    size_t second = 1;
    int64_t least = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        for (size_t j = i + 1; j < boxes_.size(); ++j) {
            const int64_t waste =
                TexelBox::Union(boxes_[i], boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
            if (waste < least) {
                least = waste;
                first = i;
                second = j;
            }
        }
    }
    const TexelBox joined = TexelBox::Union(boxes_[first], boxes_[second]);
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(second));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(first));
    Add(joined);
}

int64_t DamageRegion::area() const {
    int64_t total = 0;
    for (const TexelBox& box : boxes_) {
        total += box.area();
    }
    return total;
}

}  // namespace engine
