/*
 * Turns a curve and a clip time into a change on an object. Each write finds the curve's target by
 * its path, samples the curve and sets the one property it animates. Found objects are remembered
 * by target index and belong to one controller, so Reset must run when the controller changes.
 * Sprites are remembered by name and last until the resolver is replaced.
 */
#include "engine/anim/AnimationTargets.h"

#include <string_view>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLog.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Descends one child for each part of the path: "body/arm" looks for "body" below the root, then
// for "arm" below that. An empty path is the root itself, and a missing part ends the walk with
// null.
GameObject* FollowPath(GameObject& root, std::string_view path) {
    GameObject* object = &root;
    while (object && !path.empty()) {
        size_t slash = path.find('/');
        object = object->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return object;
}

// Position curves move interface elements by their anchored position, other objects by their
// local position.
void WritePosition(Transform& transform, bool horizontal, float value) {
    if (auto* rect = dynamic_cast<RectTransform*>(&transform)) {
        Vector2 position = rect->anchoredPosition();
        float& axis = horizontal ? position.x : position.y;
        if (axis != value) {
            axis = value;
            rect->SetAnchoredPosition(position);
        }
        return;
    }
    // The whole vector is read and written back so that the other axes keep their values; a second
    // curve may animate them.
    Vector3 position = transform.localPosition();
    (horizontal ? position.x : position.y) = value;
    transform.SetLocalPosition(position);
}

// A canvas group takes precedence: when the object has one, its graphic's own colour is left
// alone.
void WriteAlpha(GameObject& object, float value) {
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        group->SetAlpha(value);
    } else if (auto* graphic = object.GetComponent<Graphic>()) {
        // Labels redraw their text on colour changes; unchanged values must not cost that.
        if (graphic->color().a != value) {
            graphic->SetColor(graphic->color().WithAlpha(value));
        }
    }
}

}  // namespace

void AnimationTargets::Reset(const AnimatorController* controller) {
    found_.assign(controller ? controller->targetPaths().size() : 0, Ref<GameObject>());
}

void AnimationTargets::SetSpriteResolver(SpriteResolver resolver) {
    spriteResolver_ = std::move(resolver);
    // The remembered sprites came from the previous resolver, so they are dropped and asked for
    // again.
    sprites_.clear();
}

void AnimationTargets::Write(GameObject& root, const AnimatorController& controller,
                             const AnimationCurve& curve, float time) {
    GameObject* object = Find(root, controller, curve.target);
    if (!object) {
        return;
    }
    Transform& transform = object->transform();
    switch (curve.property) {
        case AnimatedProperty::POSITION_X:
        case AnimatedProperty::POSITION_Y:
            WritePosition(transform, curve.property == AnimatedProperty::POSITION_X,
                          curve.Evaluate(time));
            break;
        case AnimatedProperty::SCALE_X:
        case AnimatedProperty::SCALE_Y: {
            Vector3 scale = transform.localScale();
            (curve.property == AnimatedProperty::SCALE_X ? scale.x : scale.y) =
                curve.Evaluate(time);
            transform.SetLocalScale(scale);
            break;
        }
        case AnimatedProperty::ROTATION:
            transform.SetLocalRotation(curve.Evaluate(time));
            break;
        case AnimatedProperty::ALPHA:
            WriteAlpha(*object, curve.Evaluate(time));
            break;
        // Sprite names and the active flag can't be blended, so both take the key in effect and
        // ignore the next one.
        case AnimatedProperty::SPRITE:
            WriteSprite(*object, controller, curve.KeyAt(time).sprite);
            break;
        case AnimatedProperty::ACTIVE:
            object->SetActive(curve.KeyAt(time).value >= 0.5f);
            break;
    }
}

GameObject* AnimationTargets::Find(GameObject& root, const AnimatorController& controller,
                                   int target) {
    auto index = static_cast<size_t>(target);
    // The list has no slot for this target when Reset has not yet run for the controller, so it is
    // sized here from the controller's paths.
    if (index >= found_.size()) {
        Reset(&controller);
    }
    // Looked up again while missing: a part may be added after the controller was set.
    if (!found_[index]) {
        found_[index] = FollowPath(root, controller.targetPaths()[index]);
    }
    return found_[index].Get();
}

void AnimationTargets::WriteSprite(GameObject& object, const AnimatorController& controller,
                                   const std::string& spriteName) {
    auto* image = object.GetComponent<Image>();
    // Without a resolver yet (it may be set after the controller) there is nothing to report.
    if (!image || !spriteResolver_) {
        return;
    }
    if (spriteName.empty()) {
        image->SetSprite(nullptr);
        return;
    }
    auto cached = sprites_.find(spriteName);
    if (cached == sprites_.end()) {
        std::shared_ptr<Sprite> sprite = spriteResolver_(spriteName);
        if (!sprite) {
            // Asked again next time: the sprite may still be on its way.
            AnimatorLog::ErrorOnce("Animator " + controller.fileName() + ": no sprite \"" +
                                   spriteName + "\"");
            return;
        }
        // Only sprites that were found are remembered, so later frames skip the resolver for this
        // name.
        cached = sprites_.emplace(spriteName, std::move(sprite)).first;
    }
    // The pose is written again every frame, so an image that already shows this sprite is left
    // untouched.
    if (image->sprite() != cached->second) {
        image->SetSprite(cached->second);
    }
}

}  // namespace engine
