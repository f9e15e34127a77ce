/*
 * Wander runs while the component is enabled: it draws a random target around the starting place,
 * sends the airship through the points of an arc one after another, then draws again. MoveTo makes
 * one step per frame and ends once the ship is near its point. The starting place is read once per
 * run of Wander, so the drift does not creep away over time.
 */
#include "game/lobby/AirshipAnim.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// Squared, so that no root is needed: the ship has arrived when it is less than 0.3 units from the
// point.
constexpr float kArrivedSqrDistance = 0.09f;
constexpr float kMinDistanceFromAirship = 0.5f;
constexpr float kMinDistanceFromStart = 0.2f;
// A radius too small for both distances would otherwise draw forever.
constexpr int kMaxTargetDraws = 100;

float Distance(engine::Vector2 a, engine::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Draws from the enclosing square and rejects what falls outside the circle, so that points do not
// crowd towards the centre.
engine::Vector2 InsideUnitCircle() {
    while (true) {
        const engine::Vector2 p{engine::Random::Range(-1.0f, 1.0f),
                                engine::Random::Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1) {
            return p;
        }
    }
}

engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float maxStep) {
    const engine::Vector3 d = to - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The last step lands on the goal instead of passing it.
    if (distance <= maxStep || distance == 0) {
        return to;
    }
    return from + d * (maxStep / distance);
}

}  // namespace

// For start (0, 0), target (2, 0) and the default settings the centre is (1, 0) and the radius 1.
// Index 0 then lies at 97 degrees, index 7 at 90, which is the point (1, 1), and index 14 at 83.
engine::Vector2 AirshipAnim::IntermediatePoint(engine::Vector2 start, engine::Vector2 target,
                                               int32_t index) const {
    const engine::Vector2 center = (start + target) * 0.5f;
    const float radius = Distance(center, target);
    const double degrees =
        (countIntermediatePoints - 1) * 0.5 - index + static_cast<double>(circleCenterAngle);
    const double radians = degrees * std::numbers::pi / 180;
    return {center.x + radius * static_cast<float>(std::cos(radians)),
            center.y + radius * static_cast<float>(std::sin(radians))};
}

void AirshipAnim::OnEnable() {
    wander_ = StartRoutine(Wander(this));
}

// The routine holds a bare pointer to this component, so it is stopped here; enabling again starts
// a new one around wherever the ship then stands.
void AirshipAnim::OnDisable() {
    StopRoutine(wander_);
    wander_ = {};
}

engine::Routine AirshipAnim::Wander(AirshipAnim* self) {
    const engine::Vector2 start = self->transform().position().xy();
    while (true) {
        const uint64_t frame = engine::Time::frameCount();
        const engine::Vector2 target = self->DrawTarget(start);
        for (int32_t i = 0; i < self->countIntermediatePoints; ++i) {
            co_await MoveTo(self, self->IntermediatePoint(start, target, i));
        }
        // An arc of points already reached takes no time; the next one waits for a frame.
        if (engine::Time::frameCount() == frame) {
            co_await engine::NextFrame{};
        }
    }
}

engine::Routine AirshipAnim::MoveTo(AirshipAnim* self, engine::Vector2 point) {
    engine::Transform& airship = self->transform();
    // Each step also pulls z towards 0, but only x and y decide the arrival.
    const engine::Vector3 goal{point.x, point.y, 0};
    while (true) {
        const engine::Vector3 position = airship.position();
        const float dx = position.x - point.x;
        const float dy = position.y - point.y;
        if (dx * dx + dy * dy < kArrivedSqrDistance) {
            co_return;
        }
        airship.SetPosition(
            MoveTowards(position, goal, engine::Time::deltaTime() * self->airshipSpeed));
        co_await engine::NextFrame{};
    }
}

engine::Vector2 AirshipAnim::DrawTarget(engine::Vector2 start) const {
    const engine::Vector2 current = transform().position().xy();
    engine::Vector2 target;
    for (int draw = 0; draw < kMaxTargetDraws; ++draw) {
        target = start + InsideUnitCircle() * radiusToRandomTarget;
        if (Distance(target, current) >= kMinDistanceFromAirship ||
            Distance(target, start) >= kMinDistanceFromStart) {
            break;
        }
    }
    // When every draw was refused, the last one is used as it is.
    return target;
}

}  // namespace game
