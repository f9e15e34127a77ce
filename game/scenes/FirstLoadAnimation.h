#pragma once
// The start screen's first-load animation: a cat on a pile of books under a star, playing
// while the books load. Its controller and sprites come from the animations bundle; a LOAD
// asked for before they are in is kept until they are.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/content/AnimationStorage.h"

namespace game {

class FirstLoadAnimation : public engine::Component {
public:
    static constexpr char kTemplateBuilder[] = "FirstLoadAnimation";
    static constexpr char kAnimation[] = "first_load";
    static constexpr char kLoadTrigger[] = "LOAD";

    // Registers the template builder that makes the animation's objects.
    static void RegisterTemplate();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> cat;
    engine::Ref<engine::Image> books;
    engine::Ref<engine::Image> star;

    void Load();
    bool ready() const { return ready_; }

protected:
    void Start() override;

private:
    static engine::GameObject* Build(engine::GameObject* parent);
    void OnAnimation(const std::shared_ptr<const Animation>& animation);

    bool ready_ = false;
    bool loadAsked_ = false;
};

}  // namespace game
