#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Corners far off the target are held there before they become whole pixels.
constexpr float kFar = 1 << 24;

int Floor(float x) {
    return static_cast<int>(std::floor(std::clamp(x, -kFar, kFar)));
}

int Ceil(float x) {
    return static_cast<int>(std::ceil(std::clamp(x, -kFar, kFar)));
}

}  // namespace

void FrameDiff::Damage(const std::vector<DrawCommand>& shown, const std::vector<DrawCommand>& next,
                       DamageRegion& damage) {
    size_t i = 0;
    size_t j = 0;
    while (i < shown.size() && j < next.size()) {
        const DrawCommand& was = shown[i];
        const DrawCommand& is = next[j];
        if (was.SameGeometry(is)) {
            if (was.version != is.version) {
                damage.Add(is.changed.empty() ? is.bounds : ChangedBounds(is));
            }
            ++i;
            ++j;
            continue;
        }
        // A draw that went, or one that came: the other list meets its match a little later.
        size_t skipShown = 0;
        size_t skipNext = 0;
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
            damage.Add(was.bounds);
            damage.Add(is.bounds);
            ++i;
            ++j;
            continue;
        }
        for (; skipShown > 0; --skipShown) {
            damage.Add(shown[i++].bounds);
        }
        for (; skipNext > 0; --skipNext) {
            damage.Add(next[j++].bounds);
        }
    }
    for (; i < shown.size(); ++i) {
        damage.Add(shown[i].bounds);
    }
    for (; j < next.size(); ++j) {
        damage.Add(next[j].bounds);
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
    if (!(right > left) || !(bottom > top)) {
        return {};
    }
    const std::array<Vector2, 4>& c = command.corners;
    const Vector2 skew = c[0] + c[2] - c[1] - c[3];
    if (std::abs(skew.x) + std::abs(skew.y) > 1.0f / 64) {
        return command.bounds;
    }
    const Vector2 across = c[2] - c[1];
    const Vector2 down = c[0] - c[1];
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    bool first = true;
    for (const float u : {left, right}) {
        for (const float v : {top, bottom}) {
            const Vector2 p =
                c[1] + across * ((u - area.left) / width) + down * ((v - area.top) / height);
            minX = first ? p.x : std::min(minX, p.x);
            maxX = first ? p.x : std::max(maxX, p.x);
            minY = first ? p.y : std::min(minY, p.y);
            maxY = first ? p.y : std::max(maxY, p.y);
            first = false;
        }
    }
    const TexelBox reached{Floor(minX) - 1, Floor(minY) - 1, Ceil(maxX) + 1, Ceil(maxY) + 1};
    return TexelBox::Intersection(reached, command.bounds);
}

}  // namespace engine
