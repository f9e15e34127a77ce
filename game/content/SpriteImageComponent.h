#pragma once
// Base of the components that show sprites on the image of their object: the image's accessors
// and the release of the shown sprite's reference at the bundle loader.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class SpriteImageComponent : public engine::Component {
public:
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
    void OnDestroy() override;

    // Takes the image of the object and shows what it holds; false when there is none.
    bool FindImage();
    // Shows a sprite under a new reference and activates the object. The new reference comes
    // first, so that showing the same sprite again keeps it.
    void ShowReferenced(std::shared_ptr<engine::Sprite> sprite);
    void ReleaseShown();
    // What a subclass holds beyond the shown sprite, released with it.
    virtual void ReleaseHeld() {}

private:
    engine::Image* img = nullptr;
    std::function<void()> action;
};

}  // namespace game
