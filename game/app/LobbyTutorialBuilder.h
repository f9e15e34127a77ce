#pragma once
// The tutorial's lobby stage object: a layer over the lobby's canvas with the pointing hand,
// made by the tutorial driver when the lobby stage starts.

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace game {

class LobbyTutorialBuilder {
public:
    static constexpr char kTemplateBuilder[] = "LobbyTutorial";
    // The book the voice prompt names; the carousel is frozen on it during the tutorial.
    static constexpr char kTarget[] = "LobbyItem:animals";

    static void RegisterTemplate();
    static engine::Template Template();

private:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
