#pragma once
// One book of the lobby carousel: borrows the book's figure, lets it jump with the book's sound
// while the item stands in the middle and sway at the sides, and opens the book when asked.

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "game/content/BookModel.h"

namespace game {

class MenuItemController : public engine::Component {
public:
    static constexpr char kActiveAnimation[] = "animtion_active";
    static constexpr char kNormalAnimation[] = "animtion_normal";
    // The monster's roar would come before its jump.
    static constexpr double kMonsterSoundDelay = 0.4;

    // Played on every accepted tap; may be absent.
    std::shared_ptr<engine::AudioClip> soundClick;
    engine::Ref<engine::Armature> armature;
    std::optional<BookModel> book;

    // Binds the item to the book and borrows its figure.
    void SetBook(const BookModel& model);
    const std::string& ProductKey() const { return productKey_; }

    // Lets the figure jump in a loop; forcedEnable also cancels the pending stop of a freshly
    // enabled item.
    void EnableAnim(bool forcedEnable);
    // Back to the sway of a side item.
    void DisableAnim();
    // Opens the book; the answer is whether it was opened.
    bool PerformPointerClick();
    void PlaySoundClick() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine StopWhenEnabled(engine::Ref<MenuItemController> self);
    static engine::Routine WaitForArmature(engine::Ref<MenuItemController> self);
    static engine::Routine AnimationLoop(engine::Ref<MenuItemController> self);
    static engine::Routine Sway(engine::Ref<MenuItemController> self);
    static engine::Routine PlayOnce(engine::Ref<MenuItemController> self, const char* name);
    static engine::Routine PlayBookSound(std::shared_ptr<engine::AudioClip> sound, double delay);
    // A book whose bundle has finished loading may have changed: the carousel rebinds.
    void OnBundleProgress(float progress, const std::optional<std::string>& name);
    void ListenForBundles(bool listen);
    void StartLoop();
    void StopLoop();
    void ReturnArmature();

    std::string productKey_;
    bool listensForBundles_ = false;
    engine::RoutineHandle disableCor_;
    // The jumping loop of the middle item or the sway of a side one.
    engine::RoutineHandle animationLoop_;
    engine::RoutineHandle waitForArmature_;
};

}  // namespace game
