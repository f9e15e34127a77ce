#include "game/content/ComponentSpriteScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContainerRef.h"
#include "game/content/SpritesManager.h"

void ComponentSpriteScript::Awake() {
    img = GetComponent<engine::Image>();
    if (!img) {
        engine::Log::Error("Can`t find Image component!");
        return;
    }
    SetImgSprite(img->sprite());
}

void ComponentSpriteScript::OnDestroy() {
    ClearUnusedSprites();
}

void ComponentSpriteScript::SetUrl(const std::string& url, std::function<void()> action) {
    this->action = std::move(action);
    if (!SpritesManager::Instance) {
        engine::Log::Error("Can`t load sprite " + url + ": SpritesManager.Instance == null");
        return;
    }
    SpritesManager::Instance->GetAsset(url, ContainerRef<AssetContainer<engine::Sprite>>::Of(this));
}

void ComponentSpriteScript::SetAsset(std::shared_ptr<engine::Sprite> sprite,
                                     const std::string& /*url*/) {
    SetSprite(std::move(sprite));
}

void ComponentSpriteScript::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (sprite && gameObject()) {
        // The new reference comes first, so that showing the same sprite again keeps it.
        if (AssetBundleManager::Instance) {
            AssetBundleManager::Instance->AddSpriteReferences(sprite);
        }
        ReleaseShown();
        SetImgSprite(sprite);
        if (!gameObject()->activeSelf()) {
            gameObject()->SetActive(true);
        }
    } else {
        SetImgSprite(nullptr);
    }
    ExecuteAction();
}

void ComponentSpriteScript::SetImgSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (!img) {
        return;
    }
    img->SetEnabled(sprite != nullptr);
    if (!sprite) {
        ReleaseShown();
    }
    img->SetSprite(std::move(sprite));
}

std::shared_ptr<engine::Sprite> ComponentSpriteScript::GetSprite() const {
    return img ? img->sprite() : nullptr;
}

void ComponentSpriteScript::ClearUnusedSprites() {
    if (!AssetBundleManager::Instance) {
        engine::Log::Warning("Can`t unload sprites: AssetBundleManager.Instance == null");
        return;
    }
    ReleaseShown();
}

void ComponentSpriteScript::ReleaseShown() {
    if (img && img->sprite() && AssetBundleManager::Instance) {
        AssetBundleManager::Instance->TryUnloadSprite(img->sprite());
    }
}

void ComponentSpriteScript::ExecuteAction() {
    if (action) {
        action();
    }
}

void ComponentSpriteScript::SetImageEnabled(bool enabled) {
    if (img) {
        img->SetEnabled(enabled);
    }
}

void ComponentSpriteScript::SetImageAlpha(float alpha) {
    if (img) {
        img->SetColor(img->color().WithAlpha(alpha));
    }
}

float ComponentSpriteScript::GetImageAlpha() const {
    return img ? img->color().a : 0;
}

void ComponentSpriteScript::SetPreserveAspect(bool preserve) {
    if (img) {
        img->SetPreserveAspect(preserve);
    }
}

void ComponentSpriteScript::SetNativeSize() {
    if (img) {
        img->SetNativeSize();
    }
}

engine::Vector2 ComponentSpriteScript::GetRectTransformSize() const {
    engine::RectTransform* rect = img ? img->rectTransform() : nullptr;
    return rect ? rect->rect().size() : engine::Vector2{};
}
