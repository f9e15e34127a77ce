#pragma once
// Shows a sprite from an asset address on the image of its object, keeping the bundle loader's
// reference counts right as sprites come and go.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/content/AssetContainer.h"

class ComponentSpriteScript : public engine::Component, public AssetContainer<engine::Sprite> {
public:
    // The action runs after every sprite change.
    void SetUrl(const std::string& url, std::function<void()> action = {});
    void SetAsset(std::shared_ptr<engine::Sprite> sprite, const std::string& url) override;
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    // Shows the sprite, enabling the image exactly when there is one.
    void SetImgSprite(std::shared_ptr<engine::Sprite> sprite);
    std::shared_ptr<engine::Sprite> GetSprite() const;
    void ClearUnusedSprites();

    void SetAction(std::function<void()> action) { this->action = std::move(action); }
    void ExecuteAction();
    void SetImageEnabled(bool enabled);
    void SetImageAlpha(float alpha);
    float GetImageAlpha() const;
    void SetPreserveAspect(bool preserve);
    void SetNativeSize();
    engine::Vector2 GetRectTransformSize() const;

    engine::Image* image() const { return img; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReleaseShown();

    engine::Image* img = nullptr;
    std::function<void()> action;
};
