/*
 * Turns sprite lists into either a still picture or a looping routine. The answer to SetUrl comes
 * through SetAssets to SetSprites, which chooses by length: one sprite goes to SetSingleSprite,
 * more go to ReplaceFrames and then EnableAnimation. Animate steps through animSpritesList until
 * it is stopped or finds the list empty. ReplaceFrames takes references to the new sprites at
 * AssetBundleManager, and ReleaseFrames hands back those of the current list.
 */
#include "game/content/SpriteAnimationComponent.h"

#include <execinfo.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContainerRef.h"
#include "game/content/SpritesArrayManager.h"

namespace game {

namespace {

std::string CurrentStackTrace() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    if (!symbols) {
        return text;
    }
    // Starts at 1 to leave out this function's own entry.
    for (int i = 1; i < count; ++i) {
        text += symbols[i];
        text += '\n';
    }
    // backtrace_symbols allocates a single block for the array and its strings, so only the outer
    // pointer is freed.
    std::free(symbols);
    return text;
}

}  // namespace

void SpriteAnimationComponent::Awake() {
    if (FindImage()) {
        animSpritesList = std::make_shared<SpriteArray>();
    }
}

void SpriteAnimationComponent::OnEnable() {
    if (FrameCount() > 1) {
        StopAnimation();
        StartAnimation();
    }
}

// A hidden holder animates nothing; OnEnable starts the animation again.
void SpriteAnimationComponent::OnDisable() {
    StopAnimation();
}

void SpriteAnimationComponent::SetUrl(const std::string& url, std::function<void()> action) {
    SetAction(std::move(action));
    if (!SpritesArrayManager::Instance) {
        engine::Log::Error("Can`t load sprites " + url + ": SpritesArrayManager.Instance == null");
        return;
    }
    SpritesArrayManager::Instance->GetAssetArray(
        url, ContainerRef<AssetArrayContainer<engine::Sprite>>::Of(this));
}

void SpriteAnimationComponent::SetAssets(std::shared_ptr<SpriteArray> sprites,
                                         const std::string& /*url*/) {
    SetSprites(std::move(sprites));
}

void SpriteAnimationComponent::SetSprites(std::shared_ptr<SpriteArray> sprites) {
    if (!sprites) {
        SetImgSprite(nullptr);
    } else if (sprites->size() == 1) {
        SetSingleSprite(sprites->front());
    } else if (sprites->size() > 1) {
        ReplaceFrames(std::move(sprites));
        EnableAnimation();
    } else {
        engine::Log::Error("Error at elements count!");
    }
    // Runs for a null or empty list too, so whoever set the action is also called after a failed
    // load.
    ExecuteAction();
}

void SpriteAnimationComponent::SetSprites(std::shared_ptr<SpriteArray> sprites, float timeDelta) {
    this->timeDelta = timeDelta;
    // A null list becomes an empty one; a routine still running then finds no frames at its next
    // step and ends.
    ReplaceFrames(sprites ? std::move(sprites) : std::make_shared<SpriteArray>());
    EnableAnimation();
}

void SpriteAnimationComponent::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    SetSprites(std::make_shared<SpriteArray>(SpriteArray{std::move(sprite)}));
}

void SpriteAnimationComponent::EnableAnimation() {
    if (!image()) {
        engine::Log::Error("NULL Image component!");
        return;
    }
    if (FrameCount() > 1) {
        StopAnimation();
        if (!gameObject()->activeSelf()) {
            // Becoming active restarts the animation through OnEnable.
            gameObject()->SetActive(true);
        }
        // SetActive can already have started the routine through OnEnable; the check prevents a
        // second one from advancing the same currentId.
        if (!spriteChangeCoroutine) {
            StartAnimation();
        }
    } else if (FrameCount() == 1) {
        SetImgSprite(animSpritesList->front());
    }
}

void SpriteAnimationComponent::EnableAnimation(std::shared_ptr<SpriteArray> sprites) {
    ReplaceFrames(sprites ? std::move(sprites) : std::make_shared<SpriteArray>());
    EnableAnimation();
}

void SpriteAnimationComponent::SetSingleSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (!sprite || !gameObject()) {
        SetImgSprite(nullptr);
        return;
    }
    // Stopped first so the routine cannot draw an old frame over the still sprite; the empty list
    // set below then keeps OnEnable from restarting it.
    StopAnimation();
    ReleaseFrames();
    animSpritesList = std::make_shared<SpriteArray>();
    ShowReferenced(std::move(sprite));
}

void SpriteAnimationComponent::DisableAvatarAnimation(std::shared_ptr<engine::Sprite> sprite) {
    StopAnimation();
    if (!sprite && FrameCount() > 0) {
        sprite = animSpritesList->front();
    }
    if (sprite) {
        SetSingleSprite(std::move(sprite));
        return;
    }
    ReleaseFrames();
    animSpritesList = std::make_shared<SpriteArray>();
    engine::Log::Error("Null avatar sprite! \n" + CurrentStackTrace());
}

void SpriteAnimationComponent::SetFromAnother(const SpriteAnimationComponent& other) {
    timeDelta = other.timeDelta;
    if (other.FrameCount() == 1) {
        SetSingleSprite(other.animSpritesList->front());
    } else if (other.FrameCount() > 1) {
        // Both now show the same frames under the references the other one took.
        animSpritesList = other.animSpritesList;
        EnableAnimation();
    }
}

void SpriteAnimationComponent::ReleaseHeld() {
    ReleaseFrames();
}

void SpriteAnimationComponent::ReplaceFrames(std::shared_ptr<SpriteArray> sprites) {
    // New references are taken before the old ones are returned. Going from frames A, B to B, C,
    // sprite B stays referenced throughout; in the opposite order it could be unloaded between the
    // two calls.
    if (AssetBundleManager::Instance) {
        AssetBundleManager::Instance->AddSpriteReferences(sprites);
    }
    ReleaseFrames();
    animSpritesList = std::move(sprites);
}

void SpriteAnimationComponent::ReleaseFrames() {
    if (FrameCount() > 0 && AssetBundleManager::Instance) {
        AssetBundleManager::Instance->TryUnloadSprite(animSpritesList);
    }
}

void SpriteAnimationComponent::StopAnimation() {
    if (spriteChangeCoroutine) {
        StopRoutine(spriteChangeCoroutine);
        spriteChangeCoroutine = {};
    }
}

void SpriteAnimationComponent::StartAnimation() {
    if (isActiveAndEnabled()) {
        spriteChangeCoroutine = StartRoutine(Animate());
    }
}

engine::Routine SpriteAnimationComponent::Animate() {
    while (FrameCount() > 0) {
        ++currentId;
        // Also covers a list that became shorter during the wait: at index 4 of five frames, a
        // switch to two frames gives 5, which wraps to 0 instead of reading past the end.
        if (currentId >= static_cast<int32_t>(FrameCount())) {
            currentId = 0;
            endCircle = true;
        }
        if (engine::Image* shown = image()) {
            shown->SetSprite((*animSpritesList)[static_cast<size_t>(currentId)]);
        }
        // With three frames, a timeDelta of 0.2 and a circleDelay of 1, the first pass shows each
        // frame for 0.2 seconds; after the wrap, frame 0 stays for 1 second and frames 1 and 2 for
        // 0.2 again.
        if (circleDelay > 0 && endCircle) {
            co_await engine::WaitSeconds(circleDelay);
            endCircle = false;
        } else {
            co_await engine::WaitSeconds(timeDelta);
        }
    }
    // Reached only when the list runs empty, where nobody called StopAnimation to clear the
    // handle.
    spriteChangeCoroutine = {};
}

}  // namespace game
