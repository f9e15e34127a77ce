#pragma once
// The end of the first-load animation: its last moment asks for the lobby.

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"

namespace game {

class LoadingAnimEnded : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr char kLoadLobby[] = "LoadLobby";

    void LoadLobby();
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace game
