#pragma once
// One star around the helper: every time it is activated it fades in from nothing, fades out
// again while it falls, and then tells the spawner it is done.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"

namespace game {

class StarAnimation : public engine::Component {
public:
    static constexpr char kTemplateBuilder[] = "HelperStar";
    static constexpr char kAnimation[] = "helper_star";
    static constexpr char kSprite[] = "helper_star_star";

    // Registers the builder of the star template; the star it builds is inactive, waiting
    // for its spawn.
    static void RegisterTemplate();
    static engine::Template StarTemplate();

    engine::Ref<engine::Image> starImg;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static engine::GameObject* Build(engine::GameObject* parent);
    static engine::Routine Fade(StarAnimation* self);
    static engine::Routine Fall(StarAnimation* self);
    void SetAlpha(float alpha);
};

}  // namespace game
