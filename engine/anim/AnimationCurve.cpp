/*
 * Samples a curve by finding the key in effect at a time and blending towards the next one with
 * the earlier key's easing. Keys must be sorted and not empty, because the search is binary and
 * its result is dereferenced.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {
namespace {

float EaseInOutCubic(float u) {
    if (u < 0.5f) {
        return 4 * u * u * u;
    }
    float rest = -2 * u + 2;
    return 1 - rest * rest * rest / 2;
}

// The last key at or before the time; the first key when the time comes before every key.
std::vector<AnimationKey>::const_iterator KeyBefore(const std::vector<AnimationKey>& keys,
                                                    float time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& key) { return t < key.time; });
    return after == keys.begin() ? after : after - 1;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    auto from = KeyBefore(keys, time);
    auto to = from + 1;
    if (to == keys.end() || time <= from->time) {
        return from->value;
    }
    // The next key is strictly later than the time, so the divisor is above 0. From 10 at second 1
    // to 20 at second 3, second 1.5 gives u = 0.25: 12.5 when linear, 10.625 when eased.
    float u = (time - from->time) / (to->time - from->time);
    switch (from->ease) {
        case KeyEase::STEP:
            return from->value;
        case KeyEase::EASE_IN_OUT:
            u = EaseInOutCubic(u);
            break;
        case KeyEase::LINEAR:
            break;
    }
    return from->value + (to->value - from->value) * u;
}

const AnimationKey& AnimationCurve::KeyAt(float time) const {
    return *KeyBefore(keys, time);
}

}  // namespace engine
