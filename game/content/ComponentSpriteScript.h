#pragma once
// Shows a sprite from an asset address on the image of its object, keeping the bundle loader's
// reference counts right as sprites come and go.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/content/AssetContainer.h"
#include "game/content/SpriteImageComponent.h"

namespace game {

class ComponentSpriteScript : public SpriteImageComponent, public AssetContainer<engine::Sprite> {
public:
    // The action runs after every sprite change.
    void SetUrl(const std::string& url, std::function<void()> action = {});
    void SetAsset(std::shared_ptr<engine::Sprite> sprite, const std::string& url) override;
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);

protected:
    void Awake() override;
};

}  // namespace game
