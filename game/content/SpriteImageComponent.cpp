/*
 * Connects the object's image with the sprite references counted at AssetBundleManager. FindImage
 * has to succeed first: until then img is null, the image setters do nothing and the getters
 * return null, zero or a default size. ShowReferenced exchanges one counted sprite for another,
 * while ClearUnusedSprites gives back what is shown and what a subclass holds, on destruction as
 * well.
 */
#include "game/content/SpriteImageComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetBundleManager.h"

namespace game {

bool SpriteImageComponent::FindImage() {
    img = GetComponent<engine::Image>();
    if (!img) {
        engine::Log::Error("Can`t find Image component!");
        return false;
    }
    // Handing the image its own sprite back serves the enabled state: an image that holds no
    // sprite is switched off.
    SetImgSprite(img->sprite());
    return true;
}

void SpriteImageComponent::OnDestroy() {
    ClearUnusedSprites();
}

void SpriteImageComponent::ShowReferenced(std::shared_ptr<engine::Sprite> sprite) {
    if (AssetBundleManager::Instance) {
        AssetBundleManager::Instance->AddSpriteReferences(sprite);
    }
    // Has to precede SetImgSprite, because ReleaseShown reads the outgoing sprite from the image
    // itself.
    ReleaseShown();
    SetImgSprite(std::move(sprite));
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
}

void SpriteImageComponent::SetImgSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (!img) {
        return;
    }
    img->SetEnabled(sprite != nullptr);
    // Only clearing gives back a reference here. Replacing one sprite by another does not, which
    // is why ShowReferenced releases the old one itself.
    if (!sprite) {
        ReleaseShown();
    }
    img->SetSprite(std::move(sprite));
}

std::shared_ptr<engine::Sprite> SpriteImageComponent::GetSprite() const {
    return img ? img->sprite() : nullptr;
}

void SpriteImageComponent::ClearUnusedSprites() {
    // Without the loader ReleaseHeld is skipped too, so an override called from here starts with
    // Instance set.
    if (!AssetBundleManager::Instance) {
        engine::Log::Warning("Can`t unload sprites: AssetBundleManager.Instance == null");
        return;
    }
    ReleaseShown();
    ReleaseHeld();
}

void SpriteImageComponent::ReleaseShown() {
    if (img && img->sprite() && AssetBundleManager::Instance) {
        AssetBundleManager::Instance->TryUnloadSprite(img->sprite());
    }
}

void SpriteImageComponent::ExecuteAction() {
    if (action) {
        action();
    }
}

void SpriteImageComponent::SetImageEnabled(bool enabled) {
    if (img) {
        img->SetEnabled(enabled);
    }
}

void SpriteImageComponent::SetImageAlpha(float alpha) {
    if (img) {
        img->SetColor(img->color().WithAlpha(alpha));
    }
}

float SpriteImageComponent::GetImageAlpha() const {
    return img ? img->color().a : 0;
}

void SpriteImageComponent::SetPreserveAspect(bool preserve) {
    if (img) {
        img->SetPreserveAspect(preserve);
    }
}

void SpriteImageComponent::SetNativeSize() {
    if (img) {
        img->SetNativeSize();
    }
}

engine::Vector2 SpriteImageComponent::GetRectTransformSize() const {
    engine::RectTransform* rect = img ? img->rectTransform() : nullptr;
    return rect ? rect->rect().size() : engine::Vector2{};
}

}  // namespace game
