#pragma once
// The 8-bit coverage of one round dab, computed once per size and hardness so that stamping a
// dab is integer work only.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class DabMask {
public:
    // A round dab of the given diameter; hardness 1 is a hard edge, 0 a linear fall-off.
    DabMask(float diameter, float hardness);

    // The shared mask for the size and hardness, made on first use.
    static std::shared_ptr<const DabMask> Get(float diameter, float hardness);

    // Square side in pixels; the centre lies at (size() - 1) / 2.
    int size() const { return size_; }
    const uint8_t* Row(int y) const { return coverage_.data() + static_cast<size_t>(y) * size_; }
    // The row's columns of non-zero coverage are [RowStart, RowEnd); empty rows give 0, 0.
    int RowStart(int y) const { return spans_[static_cast<size_t>(y) * 2]; }
    int RowEnd(int y) const { return spans_[static_cast<size_t>(y) * 2 + 1]; }

private:
    int size_ = 0;
    std::vector<uint8_t> coverage_;
    std::vector<int> spans_;
};

}  // namespace engine
