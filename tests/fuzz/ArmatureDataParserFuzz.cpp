// Reads an armature file and, when it reads, shows it with a sprite for every name and plays
// each of its animations over frames of uneven length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzRegistry.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace {

// Text that does not parse ends the run early. Otherwise a fresh application and a single armature
// object are built around the data, and the application's steps supply the time for each animation
// played. No result is compared, so a run passes by reaching its end.
void Run(std::span<const uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::string error;
    std::shared_ptr<engine::ArmatureData> data =
        engine::ArmatureData::Parse(text, "fuzz.json", error);
    if (!data) {
        return;
    }
    engine::Application app;
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>("Armature");
    engine::Armature* armature = object->AddComponent<engine::Armature>();
    const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture>("fuzz", 2, 3));
    armature->SetData(data, [&sprite](const std::string&) { return sprite; });
    app.Step(0);
    for (const std::string& name : armature->animationNames()) {
        armature->Play(name, 2);
        // Zero gives a frame in which no time passes, and 3.0 one long jump. The four steps add up
        // to about 3.27 seconds per animation.
        for (const double seconds : {0.0, 1.0 / 60, 0.25, 3.0}) {
            app.Step(seconds);
        }
    }
    armature->StopAll();
    armature->Reset();
    // One more frame, so that stepping after the stop and reset is covered too.
    app.Step(1.0 / 60);
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("ArmatureDataParserFuzz", Run);

}  // namespace
