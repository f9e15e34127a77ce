#pragma once
// The helper character: its template, registered once a run, and the run's helper services
// (the manager, the behaviour records of each kind of scene, the voices, the server switch).

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/helper/HelperData.h"

namespace game {

class HelperBuilder {
public:
    static constexpr char kTemplateBuilder[] = "Helper";
    // The helper's size in canvas units: about a tenth of the reference screen's height.
    static constexpr float kSize = 160;

    static void RegisterTemplate();
    static engine::Template Template();
    // The authored behaviour of each kind of scene.
    static std::vector<std::shared_ptr<HelperData>> Datas();
    static void BuildServices();

private:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
