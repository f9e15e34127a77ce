/*
 * Compares the draws the target shows with those of the next frame and gathers the pixels to
 * composite again. Damage walks both lists in draw order and pairs draws of equal geometry;
 * unpaired ones go through AddReach, and pairs whose version differs go through ChangedBounds. The
 * results are added to the caller's region, which is not cleared here, and nothing is kept between
 * calls.
 */
#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
void FrameDiff::Damage(const std::vector<DrawCommand>& shown, const std::vector<DrawCommand>& next,
                       DamageRegion& damage) {
    size_t i = 0;
    size_t j = 0;
    while (i < shown.size() && j < next.size()) {
        const DrawCommand& was = shown[i];
        const DrawCommand& is = next[j];
        if (was.SameGeometry(is)) {
            if (was.version != is.version) {
                // Versions can differ with no changed texels noted: a picture drawn, updated and
                // drawn again in one frame leaves its first draw with the old version, and that
                // composite clears the changed box. The whole bounds are repainted then.
                damage.Add(is.changed.empty() ? is.bounds : ChangedBounds(is));
            }
            ++i;
            ++j;
            continue;
        }
        // A draw that went, or one that came: the other list meets its match a little later.
        size_t skipShown = 0;
        size_t skipNext = 0;
        // With A B C shown and A C next, B meets C: k = 1 finds C in the shown list, so only B is
        // marked and C pairs with C in the next round.
        for (size_t k = 1; k <= kLookAhead; ++k) {
            if (i + k < shown.size() && shown[i + k].SamePicture(is)) {
                skipShown = k;
                break;
            }
            if (j + k < next.size() && was.SamePicture(next[j + k])) {
                skipNext = k;
                break;
            }
        }
        if (skipShown == 0 && skipNext == 0) {
            AddReach(was, damage);
            AddReach(is, damage);
            ++i;
            ++j;
            continue;
        }
        for (; skipShown > 0; --skipShown) {
            AddReach(shown[i++], damage);
        }
        for (; skipNext > 0; --skipNext) {
            AddReach(next[j++], damage);
        }
    }
    for (; i < shown.size(); ++i) {
        AddReach(shown[i], damage);
    }
    for (; j < next.size(); ++j) {
        AddReach(next[j], damage);
    }
}

void FrameDiff::AddReach(const DrawCommand& command, DamageRegion& damage) {
    const TexelBox& bounds = command.bounds;
    const std::array<Vector2, 4>& c = command.corners;
    const bool upright =
        (c[0].x == c[1].x && c[1].y == c[2].y) || (c[0].y == c[1].y && c[1].x == c[2].x);
    if (upright || bounds.bottom - bounds.top <= kBand) {
        damage.Add(bounds);
        return;
    }
    // A turned quad fills half of its box at worst: its bands are boxed one by one.
    for (int top = bounds.top; top < bounds.bottom; top += kBand) {
        const auto bandTop = static_cast<float>(top);
        const auto bandBottom = static_cast<float>(std::min(top + kBand, bounds.bottom));
        float minX = std::numeric_limits<float>::max();
        float maxX = std::numeric_limits<float>::lowest();
        for (size_t k = 0; k < c.size(); ++k) {
            Vector2 p = c[k];
            Vector2 q = c[(k + 1) % c.size()];
            if (p.y > q.y) {
                std::swap(p, q);
            }
            if (q.y < bandTop || p.y > bandBottom) {
                continue;
            }
            const float slope = q.y > p.y ? (q.x - p.x) / (q.y - p.y) : 0;
            // Within a band a straight edge is furthest left and right at its two ends: from (0,
            // 0) to (100, 200), the band 32 to 64 gives x 16 and 32.
            for (const float y : {std::max(p.y, bandTop), std::min(q.y, bandBottom)}) {
                const float x = p.x + (y - p.y) * slope;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
        if (minX > maxX) {
            continue;
        }
        damage.Add(TexelBox::Intersection(
            {FloorPixel(minX) - 1, top, CeilPixel(maxX) + 1, std::min(top + kBand, bounds.bottom)},
            bounds));
    }
}

TexelBox FrameDiff::ChangedBounds(const DrawCommand& command) {
    const FloatBox& area = command.area;
    const float width = area.right - area.left;
    const float height = area.bottom - area.top;
    if (!(width > 0) || !(height > 0)) {
        return command.bounds;
    }
    // A filtered sample reaches one texel further.
    const float left = std::max(area.left, static_cast<float>(command.changed.left) - 1);
    const float top = std::max(area.top, static_cast<float>(command.changed.top) - 1);
    const float right = std::min(area.right, static_cast<float>(command.changed.right) + 1);
    const float bottom = std::min(area.bottom, static_cast<float>(command.changed.bottom) + 1);
    // The changed texels lie outside the part drawn; Add ignores the empty box.
    if (!(right > left) || !(bottom > top)) {
        return {};
    }
    const std::array<Vector2, 4>& c = command.corners;
    // Zero for a parallelogram, the shape that the linear mapping below fits; any other falls back
    // to its whole bounds.
    const Vector2 skew = c[0] + c[2] - c[1] - c[3];
    if (std::abs(skew.x) + std::abs(skew.y) > 1.0f / 64) {
        return command.bounds;
    }
    const Vector2 across = c[2] - c[1];
    const Vector2 down = c[0] - c[1];
    // With area.left 0, width 64 and a top edge 128 pixels long, u = 16 lies 32 pixels along that
    // edge.
    const auto at = [&](float u, float v) {
        return c[1] + across * ((u - area.left) / width) + down * ((v - area.top) / height);
    };
    const TexelBox reached =
        PixelsAround({at(left, bottom), at(left, top), at(right, top), at(right, bottom)});
    return TexelBox::Intersection(reached, command.bounds);
}

}  // namespace engine
