#pragma once
// A sound clip asked for by address that can be played before it has arrived: the play is
// then remembered and happens as soon as the clip is there.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/content/AssetContainer.h"

namespace game {

class AudioBundle : public AssetContainer<engine::AudioClip>,
                    public std::enable_shared_from_this<AudioBundle> {
public:
    // Requests the clip; the action runs when it arrives. An empty url logs and asks nothing.
    static std::shared_ptr<AudioBundle> Create(const std::string& url,
                                               std::function<void()> action = {});

    void Play();
    void PlayLoop();
    void SetClip(std::shared_ptr<engine::AudioClip> clip);
    void SetAsset(std::shared_ptr<engine::AudioClip> clip, const std::string& url) override;

    const std::shared_ptr<engine::AudioClip>& GetClip() const { return clip; }
    const std::string& GetUrl() const { return url; }

private:
    AudioBundle() = default;

    std::shared_ptr<engine::AudioClip> clip;
    std::string url;
    std::function<void()> action;
    // The play asked for before the clip arrived.
    std::function<void()> innerAction;
};

}  // namespace game
