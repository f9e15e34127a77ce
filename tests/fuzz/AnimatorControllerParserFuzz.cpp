// Reads an animator controller and, when it reads, plays it: every state of every layer, with
// every parameter set, over frames of uneven length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

void Run(std::span<const uint8_t> input) {
    // A view of the fuzzer's bytes without a copy: it has no terminating zero, may be empty, and
    // is valid only during this call.
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::string error;
    std::shared_ptr<engine::AnimatorController> controller =
        engine::AnimatorController::Parse(text, "fuzz.json", error);
    // Most malformed input ends here, which is a normal result and not a failure; the application
    // is built only for a controller that can be played.
    if (!controller) {
        return;
    }
    engine::Application app;
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>("Animated");
    engine::Animator* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    for (const double seconds : {0.0, 1.0 / 60, 0.5}) {
        app.Step(seconds);
    }
    for (const engine::AnimatorParameter& parameter : controller->parameters()) {
        if (parameter.type == engine::AnimatorParameterType::TRIGGER) {
            animator->SetTrigger(parameter.name);
        } else {
            // Whatever is not a trigger gets the opposite of its default, so that conditions on it
            // change.
            animator->SetBool(parameter.name, !parameter.defaultBool);
        }
        app.Step(1.0 / 60);
    }
    for (int layer = 0; layer < static_cast<int>(controller->layers().size()); ++layer) {
        for (const engine::AnimatorState& state : controller->layers()[layer].states) {
            // The two lengths read after the step are thrown away: the calls are made for their
            // own sake, to run them on every state.
            animator->Play(state.name, layer, 0.5f);
            app.Step(1.0 / 30);
            (void)animator->GetCurrentClipLength(layer);
            (void)animator->GetNormalizedTime(layer);
        }
    }
    // One step far longer than the others, taken from the state played last in each layer.
    app.Step(10);
}

// Exists for its initializer, which registers Run during static initialization; nothing reads the
// value.
[[maybe_unused]] const bool registered = FuzzRegistry::Add("AnimatorControllerParserFuzz", Run);

}  // namespace
