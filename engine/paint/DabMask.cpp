/*
 * Computes a round dab's coverage pixel by pixel from the distance to the centre, and notes for
 * each row where the non-zero part begins and ends. Get keeps finished masks in a process-wide
 * cache behind a mutex, so callers with the same size and hardness share one constant mask.
 */
#include "engine/paint/DabMask.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

constexpr float kMaxDiameter = 1024;

}  // namespace

DabMask::DabMask(float diameter, float hardness) {
    diameter = std::isfinite(diameter) ? std::clamp(diameter, 1.0f, kMaxDiameter) : 1.0f;
    hardness = std::isfinite(hardness) ? std::clamp(hardness, 0.0f, 1.0f) : 1.0f;
    size_ = static_cast<int>(std::ceil(diameter));
    coverage_.assign(static_cast<size_t>(size_) * size_, 0);
    spans_.assign(static_cast<size_t>(size_) * 2, 0);
    const float radius = diameter / 2;
    const float centre = static_cast<float>(size_) / 2;
    // Even a hard dab fades over one pixel so that its rim is smooth.
    const float fade = std::max(radius * (1 - hardness), 1.0f);
    for (int y = 0; y < size_; ++y) {
        int first = size_;
        int last = -1;
        for (int x = 0; x < size_; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // With diameter 8 and hardness 1 the radius is 4 and the fade 1: a pixel centre 3.54
            // away gets 0.96, stored as 246, and the corner at 4.95 gets 0.
            const float coverage = std::clamp((radius + 0.5f - distance) / fade, 0.0f, 1.0f);
            const auto value = static_cast<uint8_t>(std::lround(coverage * 255));
            coverage_[static_cast<size_t>(y) * size_ + x] = value;
            if (value != 0) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last >= 0) {
            spans_[static_cast<size_t>(y) * 2] = first;
            spans_[static_cast<size_t>(y) * 2 + 1] = last + 1;
        }
    }
}

std::shared_ptr<const DabMask> DabMask::Get(float diameter, float hardness) {
    static std::mutex mutex;
    static std::map<std::pair<long, long>, std::shared_ptr<const DabMask>> cache;
    // Sizes are rounded to sixteenths and hardness to thousandths, so 8.01 shares the entry of 8;
    // the first caller's exact values shape the mask.
    const std::pair<long, long> key{std::lround(diameter * 16), std::lround(hardness * 1000)};
    const std::lock_guard<std::mutex> lock(mutex);
    auto& mask = cache[key];
    if (!mask) {
        mask = std::make_shared<const DabMask>(diameter, hardness);
    }
    return mask;
}

}  // namespace engine
