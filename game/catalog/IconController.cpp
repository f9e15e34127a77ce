/*
 * Draws one page in its cell, plays the element lent to it and opens the page for coloring.
 * SetIcon remembers the sprites it drew, and Update draws again when the view holds different
 * ones, so late sprites appear by themselves. LoadPage selects the page and either asks for the
 * coloring scene or requests the missing textures. A lent armature stays hidden until
 * EnableArmature, which PlayAnimation waits for, and DisableArmature hands it back to the storage.
 */
#include "game/catalog/IconController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioScript.h"
#include "game/catalog/CatalogInsideAnimationStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/content/ContainerRef.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/CanvasEvents.h"
#include "game/events/SceneLoaderEvents.h"

namespace game {

namespace {

using PageHandler = Messenger<std::shared_ptr<ColoringPageConfig>>::Handler;

void SetShown(engine::Image* image, bool shown) {
    if (image) {
        image->gameObject()->SetActive(shown);
    }
}

}  // namespace

void IconController::Awake() {
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(ANIMATION_EVENT::ENABLE_ARMATURE,
                             Messenger<>::Handler::Bind(this, &IconController::EnableArmature),
                             owner);
    Messenger<>::AddListener(ANIMATION_EVENT::DISABLE_ARMATURE,
                             Messenger<>::Handler::Bind(this, &IconController::DisableArmature),
                             owner);
    Messenger<std::shared_ptr<ColoringPageConfig>>::AddListener(
        CANVAS_EVENTS::ICON_CHANGED, PageHandler::Bind(this, &IconController::OnIconChanged),
        owner);
}

void IconController::OnDisable() {
    // A hidden cell gives its armature back, so another cell can borrow it.
    DisableArmature();
}

// Only the width is stretched: on 16x9 the coloring is drawn 1.6 times as wide, at its normal
// height, and shifted by 20 along x. A value outside the listed classes gets the 4x3 placement.
IconController::IconPlacement IconController::PlacementFor(RESOLUTION resolution) {
    switch (resolution) {
        case RESOLUTION::_4x3:
            return {{1.3f, 1}, {20, 0}};
        case RESOLUTION::_16x9:
            return {{1.6f, 1}, {20, 0}};
        case RESOLUTION::_18x9:
            return {{2.0f, 1}, {25, 0}};
        case RESOLUTION::_21x9:
            return {{2.2f, 1}, {15, 0}};
    }
    return {{1.3f, 1}, {20, 0}};
}

void IconController::Update() {
    // Compares pointers, not pictures. SetIcon copies all three, so the next frame finds them
    // equal and does nothing.
    if (view_ && (view_->icon != shownIcon_ || view_->coloringIcon != shownColoring_ ||
                  view_->frame != shownFrame_)) {
        SetIcon(view_);
    }
}

void IconController::SetIcon(const std::shared_ptr<IconPageView>& view) {
    view_ = view;
    shownIcon_ = view ? view->icon : nullptr;
    shownColoring_ = view ? view->coloringIcon : nullptr;
    shownFrame_ = view ? view->frame : nullptr;
    if (!view) {
        // Without a view both pictures lose their sprites, while the frame keeps its last one.
        SetIconSizeByResolution(nullptr, nullptr);
        return;
    }
    SetIconSizeByResolution(view->coloringIcon, view->icon);
    if (frame) {
        frame->SetSprite(view->frame);
    }
}

void IconController::SetIconSizeByResolution(const std::shared_ptr<engine::Sprite>& coloring,
                                             const std::shared_ptr<engine::Sprite>& outline) {
    if (engine::Image* image = coloringImg.Get()) {
        image->SetSprite(coloring);
        SetShown(image, coloring != nullptr);
        const IconPlacement placement = PlacementFor(ResolutionsController::CurrentResolution());
        image->transform().SetLocalScale({placement.scale.x, placement.scale.y, 1});
        static_cast<engine::RectTransform&>(image->transform())
            .SetAnchoredPosition(placement.anchoredPosition);
    }
    if (engine::Image* image = outlineIconImg.Get()) {
        image->SetSprite(outline);
        // The outline shows only when there is no saved coloring, so the two never cover each
        // other.
        SetShown(image, coloring == nullptr);
    }
}

void IconController::LoadPage() {
    if (!page) {
        return;
    }
    // Only the page being opened keeps its outline and region, the largest pictures of the
    // game: the one opened before lets them go.
    if (auto before =
            std::dynamic_pointer_cast<ColoringPageConfig>(engine::PaintCanvasView::SelectedPage());
        before && before != page) {
        before->ReleaseTextures();
    }
    // Comes after SelectedPage was read above; selected earlier, this page would look like the one
    // opened before and nothing would be released.
    engine::PaintCanvasView::SelectPage(page);
    if (page->RegionTexture() && page->iconPV->icon && page->OutlineTexture()) {
        Messenger<>::Broadcast(SceneLoaderEvents::LOAD_PAINT);
        return;
    }
    if (!ConfigStorage::Instance || !TextureManager::Instance) {
        return;
    }
    const std::string ref = ConfigStorage::Instance->GetBookAssetBundleUrl(page->BookName());
    const bool packaged = ConfigStorage::IsPackagedBook(page->BookName());
    // Kept by value: a texture arriving at once may broadcast LOAD_PAINT, which replaces the
    // scene this cell lives in.
    const std::shared_ptr<ColoringPageConfig> target = page;
    // Noted before the first request, so textures arriving during the loop do not change what is
    // asked for. With only the region loaded this is {false, true, true}, and the loop requests
    // the icon and the outline. The order must match suffixes.
    const bool missing[] = {!target->RegionTexture(), !target->iconPV->icon,
                            !target->OutlineTexture()};
    const char* suffixes[] = {ColoringPageConfig::regionSuffix, ColoringPageConfig::iconSuffix,
                              ColoringPageConfig::outlineSuffix};
    for (int i = 0; i < 3; ++i) {
        if (!missing[i]) {
            continue;
        }
        // For page 0_animals this is the book's address, then "#0_animals", then the suffix.
        const std::string url = ref + "#" + target->UniqueId + suffixes[i];
        auto container = ContainerRef<AssetContainer<engine::Texture>>::Of(target);
        // The coloring screen waits for these; the catalog's own loads can wait for them.
        TextureManager::Instance->GetAssetFirst(url, container, packaged);
    }
}

void IconController::SetArmature(engine::Armature* element,
                                 std::shared_ptr<engine::AudioClip> sound) {
    armature = element;
    if (element) {
        // The storage lends its armatures active, so this one is stopped and hidden until
        // EnableArmature.
        element->StopAll();
        element->gameObject()->SetActive(false);
    }
    // A null sound leaves the earlier one in place; DisableArmature is what clears it.
    if (sound) {
        animationSound = std::move(sound);
    }
}

void IconController::EnableArmature() {
    if (engine::Armature* element = armature.Get()) {
        element->gameObject()->SetActive(true);
    }
}

void IconController::DisableArmature() {
    if (engine::Armature* element = armature.Get()) {
        element->StopAll();
        if (CatalogInsideAnimationStorage::Instance) {
            CatalogInsideAnimationStorage::Instance
                ->ReturnPictureElementAnimationInstanceToAnimContainer(element);
        }
    }
    // With the reference dropped, a later EnableArmature does nothing and PlayAnimation waits for
    // a new armature.
    armature = nullptr;
    animationSound.reset();
}

// Static, with a checked reference, because the cell may be destroyed while the routine waits; it
// then ends without playing.
engine::Routine IconController::PlayAnimation(engine::Ref<IconController> self) {
    while (self && !(self->armature && self->armature->gameObject()->activeInHierarchy())) {
        co_await engine::EndOfFrame{};
    }
    if (!self) {
        co_return;
    }
    engine::Armature* element = self->armature.Get();
    element->Play(element->defaultAnimationName(), 1);
    if (self->animationSound && AudioScript::Instance) {
        AudioScript::Instance->PlayAnimationSound(self->animationSound);
    }
}

void IconController::DisableAnimator() {
    if (AnimatorFinishEvent) {
        // The callback may replace itself.
        const std::function<void()> finish = AnimatorFinishEvent;
        finish();
    }
    // Only the first call shows the armature, after the callback, so one the callback has just set
    // is shown too. Later calls run the callback alone.
    if (firstAnimation) {
        firstAnimation = false;
        EnableArmature();
    }
}

bool IconController::IsScreenPosInIcon(engine::Vector2 screenPos) const {
    if (!frame) {
        return false;
    }
    return static_cast<engine::RectTransform&>(frame->transform()).WorldRect().Contains(screenPos);
}

bool IconController::OnAnimationEvent(const engine::AnimationEvent& event) {
    // Other events return false, which marks them as not handled here.
    if (event.functionName != "DisableAnimator") {
        return false;
    }
    DisableAnimator();
    return true;
}

void IconController::OnIconChanged(const std::shared_ptr<ColoringPageConfig>& changed) {
    // Matched by UniqueId, so another config object for the same page counts too, but the icon
    // comes from this cell's own page.
    if (page && changed && changed->UniqueId == page->UniqueId) {
        SetIcon(page->iconPV);
    }
}

}  // namespace game
