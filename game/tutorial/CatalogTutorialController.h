#pragma once
// The tutorial's catalog stage object: asks the child to open a page, pointing at the first
// page cell a tap would open, and opens the tapped page once the helper has cheered and the
// step is passed.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/catalog/IconController.h"
#include "game/tutorial/CatalogAnimationTutorialController.h"
#include "game/tutorial/TutorialStageController.h"

namespace game {

class CatalogTutorialController : public TutorialStageController {
public:
    static constexpr char kListName[] = "CatalogList";

    // Set by the builder.
    engine::Ref<CatalogAnimationTutorialController> animController;
    // Where the fingertip goes, in world units: the middle of the first page cell the child
    // can tap, as last found; none until a cell is found (the hand keeps its place).
    std::optional<engine::Vector3> pictureElementPointerPos;

    void RunIdleTimers();
    void PlayPointingAnimation() override;
    void OnStepSucceed(const engine::Ref<IconController>& ic);
    void BroadcastStepPassedAfterAnimation(std::function<void()> onEndAction);
    // The first cell, in cell order, of the book in the middle that lies inside the list's
    // view; none before the list has laid out its pages.
    static IconController* FirstTappableCell();

protected:
    void Awake() override;
    std::shared_ptr<engine::AudioClip> PromptClip() override;

private:
    void OnOpenAudio();
    bool AimAtFirstCell();
    std::optional<engine::Vector3> PictureElementPointerPos();

    bool reportedNoCell_ = false;
};

}  // namespace game
