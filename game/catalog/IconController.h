#pragma once
// One page cell of the catalog: shows the page's outline thumbnail or the child's saved
// coloring inside the book's frame, may carry a little animated picture element, and opens
// the page for coloring.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/content/ColoringPageConfig.h"
#include "game/content/IconPageView.h"
#include "game/screen/ResolutionsController.h"

namespace game {

class IconController : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // Set with the cell, before the object wakes.
    engine::Ref<engine::Image> coloringImg;
    engine::Ref<engine::Image> outlineIconImg;
    // Also the cell's touch area.
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Animator> animator;

    bool firstAnimation = true;
    engine::Ref<engine::Armature> armature;
    std::shared_ptr<engine::AudioClip> animationSound;
    std::shared_ptr<ColoringPageConfig> page;
    // Runs when the appear animation has ended.
    std::function<void()> AnimatorFinishEvent;
    engine::RoutineHandle animationCor;

    struct IconPlacement {
        engine::Vector2 scale;
        engine::Vector2 anchoredPosition;
    };
    // How the saved coloring sits in the frame on each screen class.
    static IconPlacement PlacementFor(RESOLUTION resolution);

    void SetPageToLoad(std::shared_ptr<ColoringPageConfig> pageToLoad) {
        page = std::move(pageToLoad);
    }
    void SetIcon(const std::shared_ptr<IconPageView>& view);
    void SetIconSizeByResolution(const std::shared_ptr<engine::Sprite>& coloring,
                                 const std::shared_ptr<engine::Sprite>& outline);
    // Makes the page the canvas's selected page and asks for what it still lacks; the page
    // itself asks for the coloring scene once outline and region are in.
    void LoadPage();
    void SetArmature(engine::Armature* element, std::shared_ptr<engine::AudioClip> sound);
    void EnableArmature();
    void DisableArmature();
    static engine::Routine PlayAnimation(engine::Ref<IconController> self);
    void DisableAnimator();
    engine::Animator* GetAnimator() const { return animator.Get(); }
    std::string GetPageUniqueID() const { return page ? page->UniqueId : std::string(); }
    std::string GetPageId() const { return GetPageUniqueID(); }
    bool IsScreenPosInIcon(engine::Vector2 screenPos) const;

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnIconChanged(const std::shared_ptr<ColoringPageConfig>& changed);

    // The thumbnails and the frame come from the bundles after the view was handed out.
    std::shared_ptr<IconPageView> view_;
    std::shared_ptr<engine::Sprite> shownIcon_;
    std::shared_ptr<engine::Sprite> shownColoring_;
    std::shared_ptr<engine::Sprite> shownFrame_;
};

}  // namespace game
