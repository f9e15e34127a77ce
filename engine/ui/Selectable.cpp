/*
 * Keeps the graphic's colour in step with whether the control responds, through one refresh that
 * runs on enabling, on a flag change and once a frame.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnEnable() {
    RefreshLook();
}

void Selectable::LateUpdate() {
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* graphic = GetComponent<Graphic>();
    if (!graphic) {
        return;
    }
    // A colour differing from the stored tint was set elsewhere; clearing tinted_ lets the code
    // below dim it afresh.
    if (tinted_ && !(graphic->color() == tintedColor_)) {
        normalColor_ = graphic->color();
        tinted_ = false;
    }
    bool dim = !IsInteractable();
    // Without this return the tint would multiply again every frame.
    if (dim == tinted_) {
        return;
    }
    if (dim) {
        normalColor_ = graphic->color();
        tintedColor_ = normalColor_ * kDisabledTint;
        graphic->SetColor(tintedColor_);
    } else {
        graphic->SetColor(normalColor_);
    }
    tinted_ = dim;
}

}  // namespace engine
