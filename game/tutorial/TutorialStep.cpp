/*
 * Lets a step start only in its own scene; without an application the answer is false.
 */
#include "game/tutorial/TutorialStep.h"

#include "engine/core/Application.h"

namespace game {

bool TutorialStep::IsStepConditionsSuitable() const {
    engine::Application* app = engine::Application::Instance();
    return app && app->scenes().activeScene().buildIndex() == sceneIndex_;
}

}  // namespace game
