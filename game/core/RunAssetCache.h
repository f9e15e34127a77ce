#pragma once
// Pictures drawn in code and the package's sound clips, made once a run: every scene build
// would otherwise draw and decode them again inside the frame that shows the scene.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace game {

class RunAssetCache : public engine::Component {
public:
    static inline RunAssetCache* Instance = nullptr;

    using MakeTexture = std::function<std::shared_ptr<engine::Texture>()>;
    using MakeSound = std::function<std::shared_ptr<engine::AudioClip>()>;

    // What make gave the first time for key; make runs every time when there is no cache, and
    // again after it gave none.
    static std::shared_ptr<engine::Texture> Texture(const std::string& key,
                                                    const MakeTexture& make);
    static std::shared_ptr<engine::AudioClip> Sound(const std::string& key, const MakeSound& make);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, std::shared_ptr<engine::Texture>> textures_;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> sounds_;
};

}  // namespace game
