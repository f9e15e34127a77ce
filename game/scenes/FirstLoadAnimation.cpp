/*
 * Builds the loading picture of books, cat and star and plays its load animation once the data is
 * there. Build puts the objects together, and Start asks AnimationStorage for the clips and
 * sprites. The data and the call to Load may come in either order, so two flags remember what has
 * happened, and whichever comes second sets the trigger.
 */
#include "game/scenes/FirstLoadAnimation.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/audio/PackageSounds.h"
#include "game/scenes/LoadingAnimEnded.h"
#include "game/scenes/LoadingSound.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

engine::Image* Part(const char* name, engine::GameObject* parent, engine::Vector2 position,
                    engine::Vector2 size) {
    auto* object = UiLayout::Element(name, parent, {0.5f, 0}, {0.5f, 0}, position, size);
    auto* image = object->AddComponent<engine::Image>();
    // The pictures are decoration and must not catch touches meant for something else.
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

}  // namespace

void FirstLoadAnimation::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::GameObject* FirstLoadAnimation::Build(engine::GameObject* parent) {
    // Between the game's name and the progress bar; the clips animate the root's scale and the
    // cat's height above the books.
    auto* root = UiLayout::Element("FirstLoadAnimation", parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, -190}, {420, 320});
    // The root stays off while it is assembled, so its components don't start before their parts
    // and sounds are set. Switching it on is therefore the last step.
    root->SetActive(false);
    auto* first = root->AddComponent<FirstLoadAnimation>();
    first->books = Part("Books", root, {0, -20}, {220, 220});
    first->cat = Part("Cat", root, {0, 90}, {180, 180});
    first->star = Part("Star", root, {140, 230}, {70, 70});
    first->animator = root->AddComponent<engine::Animator>();
    root->AddComponent<LoadingAnimEnded>();
    auto* sound = root->AddComponent<LoadingSound>();
    sound->loadingBgMusic = PackageSounds::Load("music_loading");
    sound->loadingCatBlinkSound = PackageSounds::Load("loading_cat_blink");
    root->SetActive(true);
    return root;
}

void FirstLoadAnimation::Start() {
    if (!AnimationStorage::Instance) {
        engine::Log::Error("No AnimationStorage for the first-load animation");
        return;
    }
    AnimationStorage::Instance->Get(
        kAnimation, [this](std::shared_ptr<const Animation> animation) { OnAnimation(animation); },
        gameObject());
}

void FirstLoadAnimation::OnAnimation(const std::shared_ptr<const Animation>& animation) {
    // Without data ready_ stays false, and a later Load has no visible effect.
    if (!animation || !animator) {
        return;
    }
    for (auto [image, sprite] :
         {std::pair{cat.Get(), "first_load_cat"}, std::pair{books.Get(), "first_load_books"},
          std::pair{star.Get(), "first_load_star"}}) {
        // A part that is gone is passed over, and the others still get their sprites.
        if (image) {
            image->SetSprite(animation->Sprite(sprite));
        }
    }
    animator->SetSpriteResolver(animation->Resolver());
    // ready_ is raised only after a successful parse, so no trigger reaches an animator without
    // its controller.
    if (!animator->ParseController(animation->data, kAnimation)) {
        return;
    }
    ready_ = true;
    // Load was called before the data came and could only leave its mark, so its trigger is set
    // now.
    if (loadAsked_) {
        animator->SetTrigger(kLoadTrigger);
    }
}

void FirstLoadAnimation::Load() {
    // Noted even when the animator isn't ready, so that OnAnimation can catch up on the request.
    loadAsked_ = true;
    if (ready_ && animator) {
        animator->SetTrigger(kLoadTrigger);
    }
}

}  // namespace game
