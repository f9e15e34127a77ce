/*
 * Converts points, rotation and scale between an object's local space and the world by recursing
 * up the parent chain. Nothing is cached, so a query reflects the current values of the ancestors
 * and costs one step for each of them. The sibling methods work directly on the list that the game
 * object returns.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    double r = degrees * std::numbers::pi / 180.0;
    double c = std::cos(r);
    double s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? &p->transform() : nullptr;
}

// Scale comes first, then rotation, then translation. With scale 2, rotation 90 and position (5,
// 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vector3 inParent = Rotate(scaled, localRotation_) + localPosition_;
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, starting from the outermost ancestor. An axis with scale
// 0 cannot be recovered and gives 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Rotate(inParent - localPosition_, -localRotation_);
    auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {divide(v.x, localScale_.x), divide(v.y, localScale_.y), divide(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    Transform* p = parent();
    return localRotation_ + (p ? p->rotation() : 0);
}

// A product per axis that ignores rotation, so it is only approximate for a rotated child of an
// unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    if (!p) {
        return localScale_;
    }
    Vector3 s = p->lossyScale();
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

int Transform::GetSiblingIndex() const {
    auto& siblings = gameObject()->Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == gameObject()) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The target index counts after removal: moving A to 1 in [A, B, C] gives [B, C], then [B, A, C].
void Transform::SetSiblingIndex(int index) {
    auto& siblings = gameObject()->Siblings();
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto owned = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // One past the end; SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(static_cast<int>(gameObject()->Siblings().size()));
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

}  // namespace engine
