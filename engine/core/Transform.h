#pragma once
// Position, rotation and scale of a scene object relative to its parent. Rotation is about
// the z axis only: the game is flat.

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Degrees, counter-clockwise.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    Vector3 localPosition_;
    Vector3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

}  // namespace engine
