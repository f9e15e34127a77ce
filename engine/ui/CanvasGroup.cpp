/*
 * Combines the enabled groups on an object and its ancestors by walking up the parents: alphas
 * multiply, while the two permissions hold only if no group denies them.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    // The walk includes the object itself. A null object visits nothing, leaving the callers'
    // starting values of 1 or true.
    for (; object; object = object->parent()) {
        for (CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            if (group->enabled()) {
                visit(*group);
            }
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::AlphaAt(const GameObject* object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool interactable = true;
    // Once one group says no, groups further up cannot turn it back on.
    ForEachGroup(object, [&](const CanvasGroup& group) { interactable &= group.interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { blocks &= group.blocksRaycasts(); });
    return blocks;
}

}  // namespace engine
