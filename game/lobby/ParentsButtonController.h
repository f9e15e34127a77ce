#pragma once
// The lobby's button for the parents' page: it asks the age gate first and opens the page only
// on a right answer. It listens to the gate only while the gate it opened is up.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ParentsButtonController : public engine::Component {
public:
    static constexpr const char* kHiddenState = "HIDDEN";

    // Set with the scene: while its first layer is hidden, taps do nothing.
    engine::Ref<engine::Animator> animator;

    void ShowParentsPopup();
    void OnShowParentsPopup();
    void RemoveListeners();

protected:
    void OnDestroy() override;

private:
    bool listening_ = false;
};

}  // namespace game
