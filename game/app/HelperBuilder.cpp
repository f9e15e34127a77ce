#include "game/app/HelperBuilder.h"

#include "engine/core/Templates.h"
#include "game/app/PersistentObject.h"
#include "game/audio/PackageSounds.h"
#include "game/helper/HelperAnimationControllerScript.h"
#include "game/helper/HelperContext.h"
#include "game/helper/HelperControllerScript.h"
#include "game/helper/HelperDataStorage.h"
#include "game/helper/HelperHandler.h"
#include "game/helper/HelperManager.h"
#include "game/helper/HelperSoundController.h"
#include "game/helper/HelperStarAnimationController.h"
#include "game/helper/PackageVoices.h"
#include "game/helper/StarAnimation.h"
#include "game/helper/VoiceOverStorage.h"
#include "game/ui/UiLayout.h"

namespace game {

void HelperBuilder::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::Template HelperBuilder::Template() {
    return engine::Template{"Helper", kTemplateBuilder, {}};
}

std::vector<std::shared_ptr<HelperData>> HelperBuilder::Datas() {
    // Long enough awake for a child to notice the helper, short enough that its sleep is seen;
    // a jump's spot is kept a little longer than the laugh.
    return {
        std::make_shared<HelperData>(HELPER_STRATEGY::LOBBY, 12.0f, 3.0f, 300.0f),
        std::make_shared<HelperData>(HELPER_STRATEGY::CATALOG, 12.0f, 3.0f, 300.0f),
        std::make_shared<HelperData>(HELPER_STRATEGY::COLORING_INSIDE, 15.0f, 4.0f, 200.0f),
    };
}

engine::GameObject* HelperBuilder::Build(engine::GameObject* parent) {
    // Built inactive and woken whole, so that the controller finds its siblings; the manager
    // parks it again at once.
    engine::GameObject* root =
        UiLayout::Element("Helper", parent, {0, 0}, {0, 0}, {0, 0}, {kSize, kSize});
    root->SetActive(false);
    // The stars fall behind the helper's look.
    auto* stars = UiLayout::Element("Stars", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* spawner = stars->AddComponent<HelperStarAnimationController>();
    spawner->starTemplate = StarAnimation::StarTemplate();
    spawner->starsAnimParams = StarAnimData::Defaults();
    HelperAnimationControllerScript::BuildParts(root);
    auto* sound = root->AddComponent<HelperSoundController>();
    sound->vanishSound = PackageSounds::Load("helper_vanish");
    sound->emerganceSound = PackageSounds::Load("helper_emergence");
    root->AddComponent<HelperControllerScript>();
    root->AddComponent<HelperHandler>();
    root->SetActive(true);
    return root;
}

void HelperBuilder::BuildServices() {
    RegisterTemplate();
    StarAnimation::RegisterTemplate();
    engine::GameObject* services = PersistentObject::Create("HelperManager");
    services->AddComponent<VoiceOverStorage>()->voiceLoader = &PackageVoices::Load;
    services->AddComponent<HelperDataStorage>()->helperDatas = Datas();
    services->AddComponent<HelperManager>()->helperTemplate = Template();
    services->AddComponent<HelperContext>();
    services->SetActive(true);
}

}  // namespace game
