#include "engine/ui/ScrollListMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slower than this, in viewport units a second, the list is at rest.
constexpr float kStopSpeed = 1;
// A released list settles on an item once it is slower than this.
constexpr float kSnapTakeOverSpeed = 200;
// Closer than this to where it is going, a spring-back or a settling move has arrived.
constexpr float kRestDistance = 0.5f;

// A critically damped spring toward the target that arrives in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float pull = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * pull) * decay;
    float next = target + (change + pull) * decay;
    // Springing back never shoots past the end it returns to.
    if ((target - current > 0) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}

}  // namespace

void ScrollListMotion::Release() {
    if (params_.snapping) {
        snap_ = Snap::WAITING;
    }
}

float ScrollListMotion::Coast(float scroll, float maxScroll, float& velocity,
                              float deltaTime) const {
    float end = std::clamp(scroll, 0.0f, maxScroll);
    float next = scroll;
    if (scroll != end) {
        if (params_.elastic) {
            next = SmoothDamp(scroll, end, velocity, params_.elasticity, deltaTime);
            if (std::abs(next - end) < kRestDistance) {
                next = end;
                velocity = 0;
            }
        } else {
            next = end;
            velocity = 0;
        }
    } else if (velocity != 0 && params_.inertia) {
        velocity *= std::pow(std::clamp(params_.decelerationRate, 0.0f, 1.0f), deltaTime);
        if (std::abs(velocity) < kStopSpeed) {
            velocity = 0;
        }
        next = scroll + velocity * deltaTime;
        if (!params_.elastic && (next < 0 || next > maxScroll)) {
            next = std::clamp(next, 0.0f, maxScroll);
            velocity = 0;
        }
    } else {
        velocity = 0;
    }
    return next;
}

bool ScrollListMotion::ReadyToSnap(float scroll, float maxScroll, float velocity) const {
    bool inRange = scroll >= 0 && scroll <= maxScroll;
    return snap_ == Snap::WAITING && inRange && std::abs(velocity) < kSnapTakeOverSpeed;
}

void ScrollListMotion::StartSnap(float target) {
    snap_ = Snap::MOVING;
    snapTarget_ = target;
}

float ScrollListMotion::SnapStep(float scroll, float deltaTime, bool& arrived) const {
    float remaining = snapTarget_ - scroll;
    float share = params_.snapSpeed > 0 ? std::min(1.0f, params_.snapSpeed * deltaTime) : 1;
    float step = remaining * share;
    arrived = std::abs(remaining - step) < kRestDistance;
    return arrived ? snapTarget_ : scroll + step;
}

bool ScrollListMotion::StopSnap() {
    bool moving = snap_ == Snap::MOVING;
    snap_ = Snap::NONE;
    return moving;
}

}  // namespace engine
