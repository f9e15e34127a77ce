#include "engine/paint/GlitterOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// One in this many covered pixels is a glittering point; the rest stay clear between them.
constexpr uint32_t kPointEvery = 4;
// Twinkles per second of the slowest and the fastest point.
constexpr double kSlowestRate = 0.6;
constexpr double kFastestRate = 1.8;
// The points' colour, a little warm, as light on foil.
constexpr uint8_t kSparkle[3] = {255, 250, 220};

uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

bool AnyCellSet(const GlitterMask& mask, int left, int top, int size) {
    const int right = std::min(left + size, mask.width());
    const int bottom = std::min(top + size, mask.height());
    const uint8_t* cells = mask.pixels().data();
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = cells + static_cast<size_t>(y) * mask.width();
        if (std::any_of(row + left, row + right, [](uint8_t cell) { return cell != 0; })) {
            return true;
        }
    }
    return false;
}

// How bright the point at the pixel is at the time, 0 to 255: each point has its own phase and
// pace, and is dark for half of its cycle so that the points come and go.
uint8_t Brightness(uint32_t hash, double time) {
    const double phase = static_cast<double>((hash >> 8) & 0xFFFF) / 65536.0;
    const double rate =
        kSlowestRate + (kFastestRate - kSlowestRate) * static_cast<double>(hash >> 24) / 255.0;
    const double wave = std::sin(2 * std::numbers::pi * (time * rate + phase));
    if (wave <= 0) {
        return 0;
    }
    return static_cast<uint8_t>(std::lround(255 * wave * wave * wave));
}

}  // namespace

int64_t GlitterOverlay::Step(double time) {
    return static_cast<int64_t>(std::floor(time * kStepsPerSecond));
}

bool GlitterOverlay::Update(const GlitterMask& mask, double time, int downSample) {
    const int shift = std::clamp(downSample, 0, kMaxDownSample);
    const int64_t step = Step(time);
    const int size = 1 << shift;
    const int width = std::max(1, (mask.width() + size - 1) >> shift);
    const int height = std::max(1, (mask.height() + size - 1) >> shift);
    if (made_ && step == step_ && shift == shift_ &&
        (!texture_ || (texture_->width() == width && texture_->height() == height))) {
        return any_;
    }
    made_ = true;
    step_ = step;
    shift_ = shift;
    any_ = false;
    const double stepTime = static_cast<double>(step) / kStepsPerSecond;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height && !mask.pixels().empty(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (!AnyCellSet(mask, x << shift, y << shift, size)) {
                continue;
            }
            any_ = true;
            const uint32_t hash = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            if (hash % kPointEvery != 0) {
                continue;
            }
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            std::copy(kSparkle, kSparkle + 3, p);
            p[3] = Brightness(hash, stepTime);
        }
    }
    if (!any_) {
        texture_.reset();
        return false;
    }
    if (texture_ && texture_->width() == width && texture_->height() == height) {
        texture_->SetPixels(std::move(pixels));
    } else {
        texture_ = std::make_shared<Texture>("glitter", width, height, std::move(pixels));
    }
    return true;
}

void GlitterOverlay::Release() {
    texture_.reset();
    made_ = false;
    any_ = false;
}

}  // namespace engine
