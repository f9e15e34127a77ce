#pragma once
// The twinkle over areas painted with sparkles: a small picture of glittering points, made
// from the glitter mask for a moment in time, each pixel standing for a patch of the page.

#include <cstdint>
#include <memory>

#include "engine/paint/GlitterMask.h"
#include "engine/render/Texture.h"

namespace engine {

class GlitterOverlay {
public:
    // The points change this often, which reads as a twinkle rather than a flicker; between
    // steps the picture stays as it is and is not made again.
    static constexpr double kStepsPerSecond = 15;
    // Shifts beyond this would leave nothing to see.
    static constexpr int kMaxDownSample = 8;

    // The step of a time: times within one step give the same picture.
    static int64_t Step(double time);

    // Makes the picture for the mask at the time, one pixel for every 2^downSample x
    // 2^downSample mask cells (at least one pixel), transparent wherever no cell under it is
    // set. False, and no picture, when no cell of the mask is set. The same mask and step give
    // the same pixels.
    bool Update(const GlitterMask& mask, double time, int downSample);
    // Null until Update makes a picture, and after Release.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The mask cells one picture pixel covers along each side.
    int cellsPerPixel() const { return 1 << shift_; }
    void Release();

private:
    std::shared_ptr<Texture> texture_;
    int shift_ = 0;
    int64_t step_ = 0;
    bool made_ = false;
    bool any_ = false;
};

}  // namespace engine
