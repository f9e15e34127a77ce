#pragma once
// Makes one helper in every scene that has a canvas, once the helper is turned on, and passes
// the scenes' requests to it. Lives for the whole run; the first instance serves everyone.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector2.h"
#include "game/events/HelperEvents.h"
#include "game/helper/HelperControllerScript.h"

namespace game {

class HelperManager : public engine::Component {
public:
    static inline HelperManager* Instance = nullptr;

    // Set by the builder before the object wakes.
    engine::Template helperTemplate;

    bool IsHelperActive() const { return helperActive_; }
    // Takes effect at the next scene load.
    void SetHelperActive(bool active) { helperActive_ = active; }
    bool IsHelperHidden() const { return helperHidden_; }

    void ActivateHelperFromGift(engine::Vector2 positionToCreate);
    void ChangeHelperStrategy(HELPER_STRATEGY strategy, engine::Vector2 calmPosition);
    void SetHelperStrategyAfterGiftTaked(HELPER_STRATEGY strategy);
    void CreateHelper();
    void DestroyHelper();

    void UserBeginPainting();
    void UserEndPainting();
    void HelperActWhenCatalogChanged();
    void ClickOnHelperAction();
    void CalmAction();
    void SleepAction();
    void HelperJoy();

    bool IsHelperUsingTeleport() const;
    bool IsHelperSleep() const;
    bool IsHelperOnCalmPosition() const;
    engine::Rect GetHelpersRect() const;

    engine::GameObject* helperGO() const { return helperGO_.Get(); }
    HelperControllerScript* helper() const { return helper_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> helperGO_;
    engine::Ref<HelperControllerScript> helper_;
    bool helperActive_ = false;
    // From the begin-paint event to the end-paint event, across scene changes.
    bool helperHidden_ = false;
    bool reportedNoTemplate_ = false;
    int sceneLoadedListener_ = 0;
};

}  // namespace game
