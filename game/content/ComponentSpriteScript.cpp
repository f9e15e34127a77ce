/*
 * Requests a sprite from SpritesManager with this component as the receiver, then shows the
 * answer, or clears the image when there is none, and runs the stored action.
 */
#include "game/content/ComponentSpriteScript.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/content/ContainerRef.h"
#include "game/content/SpritesManager.h"

namespace game {

void ComponentSpriteScript::Awake() {
    FindImage();
}

void ComponentSpriteScript::SetUrl(const std::string& url, std::function<void()> action) {
    // Stored before the request, so the action is in place even if the sprite arrives during the
    // call.
    SetAction(std::move(action));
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
        ShowReferenced(std::move(sprite));
    } else {
        SetImgSprite(nullptr);
    }
    // Runs after a cleared image as well, so a caller waiting for the action also hears of a null
    // sprite.
    ExecuteAction();
}

}  // namespace game
