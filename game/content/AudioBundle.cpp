/*
 * Requests a clip from AudioManager and holds back two callbacks until SetClip runs: the creator's
 * action and one pending play. The manager answers through SetAsset, which passes the clip on to
 * SetClip. Play and PlayLoop start the sound at once if the clip is there, and otherwise store
 * themselves as the pending play.
 */
#include "game/content/AudioBundle.h"

#include "engine/core/Log.h"
#include "game/audio/AudioScript.h"
#include "game/content/AudioManager.h"
#include "game/content/ContainerRef.h"

namespace game {

std::shared_ptr<AudioBundle> AudioBundle::Create(const std::string& url,
                                                 std::function<void()> action) {
    std::shared_ptr<AudioBundle> bundle(new AudioBundle());
    if (url.empty()) {
        engine::Log::Error("Empty audio url!!");
        return bundle;
    }
    // The address and action are stored before the request, so an answer given during GetAsset
    // already finds them.
    bundle->url = url;
    bundle->action = std::move(action);
    if (!AudioManager::Instance) {
        engine::Log::Error("Can`t load sound " + url + ": AudioManager.Instance == null");
        return bundle;
    }
    AudioManager::Instance->GetAsset(url,
                                     ContainerRef<AssetContainer<engine::AudioClip>>::Of(bundle));
    return bundle;
}

void AudioBundle::SetAsset(std::shared_ptr<engine::AudioClip> clip, const std::string& /*url*/) {
    SetClip(std::move(clip));
}

void AudioBundle::SetClip(std::shared_ptr<engine::AudioClip> clip) {
    this->clip = std::move(clip);
    // Both callbacks are taken out and the fields cleared before either runs, so each runs once
    // and a play stored during the calls is not wiped. If the clip came as null, the pending Play
    // finds no clip and stores itself again for a later SetClip.
    auto first = std::move(action);
    auto second = std::move(innerAction);
    action = nullptr;
    innerAction = nullptr;
    if (first) {
        first();
    }
    if (second) {
        second();
    }
}

void AudioBundle::Play() {
    if (clip) {
        if (AudioScript::Instance) {
            AudioScript::Instance->PlaySound(clip);
        }
        return;
    }
    if (url.empty()) {
        engine::Log::Error("AudioClip is null!!");
        return;
    }
    // There is one slot for a pending play: Play followed by PlayLoop before the clip arrives
    // leaves only the loop.
    innerAction = [this] { Play(); };
}

void AudioBundle::PlayLoop() {
    if (clip) {
        if (AudioScript::Instance) {
            AudioScript::Instance->PlayBgLoop(clip);
        }
        return;
    }
    if (url.empty()) {
        engine::Log::Error("AudioClip is null!!");
        return;
    }
    innerAction = [this] { PlayLoop(); };
}

}  // namespace game
