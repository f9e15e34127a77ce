/*
 * Translates the animation event named by kLoadLobby into a LOAD_LOBBY broadcast, and reports any
 * other event as not handled by returning false.
 */
#include "game/scenes/LoadingAnimEnded.h"

#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"

namespace game {

void LoadingAnimEnded::LoadLobby() {
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
}

bool LoadingAnimEnded::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName != kLoadLobby) {
        return false;
    }
    LoadLobby();
    return true;
}

}  // namespace game
