/*
 * Holds the frame list, its timing and the playback position for one image. The delays are read
 * afresh at each step, so a change takes effect from the next wait without a restart. The position
 * survives a stop, so hiding and showing the object continues with the following frame.
 */
#pragma once
// Plays a list of sprites on the image of its object as a frame animation, with an optional
// longer pause on the first frame of every repeated cycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/render/Sprite.h"
#include "game/content/ArraySpritesCache.h"
#include "game/content/AssetContainer.h"
#include "game/content/SpriteImageComponent.h"

namespace game {

class SpriteAnimationComponent : public SpriteImageComponent,
                                 public AssetArrayContainer<engine::Sprite> {
public:
    static constexpr float DEFAULT_TIME_DELTA = 0.2f;

    void SetUrl(const std::string& url, std::function<void()> action = {});
    void SetAssets(std::shared_ptr<SpriteArray> sprites, const std::string& url) override;
    void SetSprites(std::shared_ptr<SpriteArray> sprites);
    // Keeps timeDelta for later lists too, and unlike the overload above it does not run the
    // stored action.
    void SetSprites(std::shared_ptr<SpriteArray> sprites, float timeDelta);
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetSingleSprite(std::shared_ptr<engine::Sprite> sprite);
    void EnableAnimation();
    void EnableAnimation(std::shared_ptr<SpriteArray> sprites);
    void SetFromAnother(const SpriteAnimationComponent& other);
    void SetTimeDelay(float seconds) { timeDelta = seconds; }
    void SetAfterCircleDelay(float seconds) { circleDelay = seconds; }
    // Stops on the sprite, or on the first frame when there is none.
    void DisableAvatarAnimation(std::shared_ptr<engine::Sprite> sprite);

    const std::shared_ptr<SpriteArray>& frames() const { return animSpritesList; }
    float GetTimeDelta() const { return timeDelta; }
    bool isAnimating() const { return static_cast<bool>(spriteChangeCoroutine); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ReleaseHeld() override;

private:
    size_t FrameCount() const { return animSpritesList ? animSpritesList->size() : 0; }
    void ReplaceFrames(std::shared_ptr<SpriteArray> sprites);
    void ReleaseFrames();
    void StopAnimation();
    void StartAnimation();
    engine::Routine Animate();

    std::shared_ptr<SpriteArray> animSpritesList = std::make_shared<SpriteArray>();
    // Cleared by StopAnimation and at the end of Animate; isAnimating and EnableAnimation rely on
    // it being empty when nothing plays.
    engine::RoutineHandle spriteChangeCoroutine;
    float timeDelta = DEFAULT_TIME_DELTA;
    float circleDelay = 0;
    // Starts at -1 because Animate increments before drawing, so the first frame shown is index 0.
    int32_t currentId = -1;
    // Set when the index wraps, so the very first pass begins without the longer pause.
    bool endCircle = false;
};

}  // namespace game
