/*
 * Checks a component that shows one of two sprites on an image. The fixture puts the image and the
 * component on one object and stores a sprite for each state; the tests switch the state and
 * compare the sprite on the image. They cover the stored sprites, sprites passed for one call, and
 * an image on another object.
 */
#include "game/ui/TwoStateImage.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Each call makes a new sprite, and shared_ptr compares by address, so two results are never equal
// although their textures look alike.
std::shared_ptr<engine::Sprite> MakeSprite() {
    return engine::Sprite::Create(std::make_shared<engine::Texture>("sprite", 4, 4));
}

class TwoStateImageTest : public ::testing::Test {
protected:
    // The member initialisers have all run before this body, so on and off are ready although they
    // are declared after twoState.
    TwoStateImageTest() {
        twoState->ActiveSprite = on;
        twoState->InActiveSprite = off;
    }

    engine::Application app;
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>("Sound");
    engine::Image* image = object->AddComponent<engine::Image>();
    TwoStateImage* twoState = object->AddComponent<TwoStateImage>();
    std::shared_ptr<engine::Sprite> on = MakeSprite();
    std::shared_ptr<engine::Sprite> off = MakeSprite();
};

TEST_F(TwoStateImageTest, ShowsTheSpriteOfTheStateOnItsOwnImage) {
    twoState->SetActive(true);
    EXPECT_EQ(image->sprite(), on);
    twoState->SetActive(false);
    EXPECT_EQ(image->sprite(), off);
    // The fixture never assigns this field; the component took the image from its own object.
    EXPECT_EQ(twoState->image.Get(), image);
}

TEST_F(TwoStateImageTest, SecondFormShowsTheGivenSpritesAndKeepsTheStoredOnes) {
    auto otherOn = MakeSprite();
    auto otherOff = MakeSprite();
    twoState->SetActive(false, otherOn, otherOff);
    EXPECT_EQ(image->sprite(), otherOff);
    twoState->SetActive(true, otherOn, otherOff);
    EXPECT_EQ(image->sprite(), otherOn);
    EXPECT_EQ(twoState->ActiveSprite, on);
    twoState->SetActive(false);
    EXPECT_EQ(image->sprite(), off);
}

TEST_F(TwoStateImageTest, DrivesTheImageItWasGiven) {
    auto* other =
        engine::GameObject::Create<engine::RectTransform>("Other")->AddComponent<engine::Image>();
    twoState->image = other;
    twoState->SetActive(true);
    EXPECT_EQ(other->sprite(), on);
    EXPECT_EQ(image->sprite(), nullptr);
}

}  // namespace

}  // namespace game
