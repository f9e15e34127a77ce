/*
 * Samples keyframed bone offsets and slot values at a given time. Locate finds the current key and
 * the eased fraction towards the next, and Sample and SampleAlpha blend the two keys with it,
 * while SpriteAt scans the keys itself because sprites switch rather than blend. Blending needs a
 * non-empty key list sorted by time.
 */
#include "engine/anim/ArmatureTimeline.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The key at or before the time and the eased fraction towards the next key; the fraction is
// 0 before the first key and after the last.
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key strictly later than the time, so a time equal to a key's
    // starts at that key. With keys at 0, 1 and 3, time 2 gives index 1 and fraction 0.5 before
    // easing.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    if (next == keys.begin()) {
        return {0, 0.0f};
    }
    auto index = static_cast<size_t>(next - keys.begin()) - 1;
    if (next == keys.end()) {
        return {index, 0.0f};
    }
    const Key& from = keys[index];
    float fraction = (time - from.time) / (next->time - from.time);
    return {index, ApplyArmatureEase(from.ease, fraction)};
}

}  // namespace

float ApplyArmatureEase(ArmatureEase ease, float fraction) {
    float t = std::clamp(fraction, 0.0f, 1.0f);
    switch (ease) {
        case ArmatureEase::STEP:
            return 0;
        case ArmatureEase::EASE_IN_OUT:
            return t * t * (3 - 2 * t);
        case ArmatureEase::LINEAR:
            break;
    }
    return t;
}

ArmatureTransform ArmatureBoneTimeline::Sample(float time) const {
    auto [index, t] = Locate(keys, time);
    const ArmatureTransform& a = keys[index].offset;
    // The last key also comes back with a zero fraction, so returning here keeps index + 1 inside
    // the list.
    if (t == 0) {
        return a;
    }
    const ArmatureTransform& b = keys[index + 1].offset;
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.rotation, b.rotation, t),
            Lerp(a.scaleX, b.scaleX, t), Lerp(a.scaleY, b.scaleY, t)};
}

float ArmatureSlotTimeline::SampleAlpha(float time) const {
    auto [index, t] = Locate(keys, time);
    if (t == 0) {
        return keys[index].alpha;
    }
    return Lerp(keys[index].alpha, keys[index + 1].alpha, t);
}

const std::string* ArmatureSlotTimeline::SpriteAt(float time) const {
    const std::string* sprite = nullptr;
    for (const ArmatureSlotKey& key : keys) {
        if (key.time > time) {
            break;
        }
        if (!key.sprite.empty()) {
            sprite = &key.sprite;
        }
    }
    return sprite;
}

}  // namespace engine
