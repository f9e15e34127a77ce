#pragma once
// The parts of the target that must be composited again: a few boxes that never overlap, so
// that no pixel is drawn twice, merged into larger ones when there would be too many.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/BilinearResampler.h"

namespace engine {

class DamageRegion {
public:
    static constexpr size_t kMaxBoxes = 16;

    void Add(const TexelBox& box);
    void Clear() { boxes_.clear(); }
    bool empty() const { return boxes_.empty(); }
    const std::vector<TexelBox>& boxes() const { return boxes_; }
    int64_t area() const;

private:
    std::vector<TexelBox> boxes_;
};

}  // namespace engine
