#pragma once
// The coloring stage's object of the first-run tutorial, made by the tutorial driver under the
// coloring screen's canvas: a layer over the whole canvas that lets every tap through, with
// the pointing hand and the stage's controllers.

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace game {

class ColoringTutorialBuilder {
public:
    static constexpr char kTemplateBuilder[] = "ColoringTutorial";

    static void RegisterTemplate();
    static engine::Template Template();

private:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
