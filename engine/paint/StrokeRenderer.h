#pragma once
// Draws one stroke at a time into the paint layer: dabs stamped along the pointer's path,
// clipped to the region where the stroke began.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/paint/DabMask.h"
#include "engine/paint/GlitterMask.h"
#include "engine/paint/LineConfig.h"
#include "engine/paint/PaintLayer.h"
#include "engine/paint/RegionIndex.h"

namespace engine {

class StrokeRenderer {
public:
    // The glitter mask may be null; sparkles strokes then only lay their texture.
    StrokeRenderer(PaintLayer& layer, const RegionIndex& regions, GlitterMask* glitter);

    // Starts a stroke in region (kNone: not clipped, for pages without regions); draws the
    // first dab. A region index of another size than the layer cannot clip, so the stroke is
    // then not clipped either. A line without a brush, or with the fill brush, draws nothing.
    void Begin(const LineConfig& line, Vector2 point, uint16_t region);
    // Dabs interpolated from the last point, no gaps.
    void MoveTo(Vector2 point);
    void End();
    bool active() const { return active_; }
    // The union of the pixels this stroke changed.
    PixelRect touched() const { return touched_; }

    // Seeds the spray's particles of the next strokes; each stroke draws its own sequence.
    void SetSeed(uint32_t seed) { seed_ = seed; }
    // Blends one dab of the colour centred on the point, clipped to region (kNone: not clipped),
    // outside any stroke; marks the layer dirty and answers the pixels it changed. Strokes
    // use the same kernel, which the benchmark measures through this.
    PixelRect StampDab(const DabMask& mask, Vector2 centre, Color color, uint16_t region);

private:
    void Dab(Vector2 centre);
    void Spray(Vector2 centre);
    uint32_t NextRandom();
    void Touch(const PixelRect& rect);
    bool Clips(uint16_t region) const;

    PaintLayer& layer_;
    const RegionIndex& regions_;
    GlitterMask* glitter_;
    LineConfig line_;
    std::shared_ptr<const DabMask> mask_;
    uint16_t region_ = RegionIndex::kNone;
    bool clipped_ = false;
    bool flat_ = false;
    bool active_ = false;
    Vector2 last_;
    float carry_ = 0;
    uint32_t seed_ = 1;
    uint32_t rng_ = 1;
    uint8_t rgba_[4] = {0, 0, 0, 0};
    // Highest alpha each pixel has had in this stroke, so that where dabs of the marker,
    // wallpaper or sparkles overlap the paint does not build up.
    std::vector<uint8_t> strokeCoverage_;
    PixelRect touched_;
};

}  // namespace engine
