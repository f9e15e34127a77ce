#pragma once
// The first-run tutorial's driver for the whole run: turns the tutorial on with the server's
// switch, starts each step when the child is in its scene, makes the stage objects under the
// scene's canvas and moves on when a step is passed. The first instance serves everyone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <map>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/events/TutorialEvents.h"

#include "game/tutorial/TutorialStageModel.h"

namespace game {

class TutorialManager : public engine::Component {
public:
    static inline TutorialManager* Instance = nullptr;

    // Set by the builder before the object wakes.
    engine::Template giftTemplate;
    engine::Template lobbyTutorialTemplate;
    engine::Template catalogTutorialTemplate;
    engine::Template coloringTutorialTemplate;
    // Turns the tutorial on whatever the server says (never once it is passed).
    bool forceTutorialEnable = false;
    // Read from the animations bundle while the start screen loads, unless the tutorial is
    // passed, so that the stages' first gestures find their armatures.
    std::vector<std::string> stageAnimations;

    // Reminder intervals of the stage objects, in seconds.
    float GetIdleBoxShaleTimerSeconds() const { return idleBoxShaleTimerSeconds_; }
    void SetIdleBoxShaleTimerSeconds(float seconds) { idleBoxShaleTimerSeconds_ = seconds; }
    float GetIdleHandTimerSeconds() const { return idleHandTimerSeconds_; }
    void SetIdleHandTimerSeconds(float seconds) { idleHandTimerSeconds_ = seconds; }
    float GetIdleAudioTimerSeconds() const { return idleAudioTimerSeconds_; }
    void SetIdleAudioTimerSeconds(float seconds) { idleAudioTimerSeconds_ = seconds; }

    void ChangeStage(int stage);
    void ChangeStageToNext();
    void GetNextStep();
    // The running step's id; 0 without one.
    int GetCurrentStepNumber() const { return currentStep_ ? currentStep_->GetStepId() : 0; }
    int GetStage() const { return stage_; }
    void SetCurrentStepPassed();
    void OnTutorialEnable(bool enabled);
    void InitBook(const std::string& bookKey);
    engine::GameObject* currentTutorialGO() const { return currentTutorialGO_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine CreateStageObject(TutorialManager* self, engine::Template templ);
    static engine::Routine ResumeStage(TutorialManager* self);
    void OnSceneLoaded();
    void PassTutorial();
    void IncrementTutorialStage();
    void SaveTutorialPage();
    void RestartStage();
    // A stage whose object cannot be made is passed over, so the child is never stuck in it.
    void SkipStage();
    // Back to the book choice when the stored book or page is gone.
    void ResumeAtLobbyStage(const std::string& reason);
    void OnCreateGift() { StartStageObject(giftTemplate); }
    void OnCreateLobbyTutorial() { StartStageObject(lobbyTutorialTemplate); }
    void OnCreateCatalogTutorial() { StartStageObject(catalogTutorialTemplate); }
    void OnCreateColoringTutorial() { StartStageObject(coloringTutorialTemplate); }
    void StartStageObject(const engine::Template& templ);
    void OnFrameLoaded(const std::string& bookKey) { InitBook(bookKey); }
    void OnTutorialSwitch(const bool& enabled) { OnTutorialEnable(enabled); }

    engine::Ref<engine::GameObject> currentTutorialGO_;
    engine::Ref<engine::RectTransform> canvasRT_;
    int stage_ = 1;
    std::map<int, TutorialStageModel> tutorialStages_;
    TutorialStageModel* currentStage_ = nullptr;
    std::optional<TutorialStepModel> currentStep_;
    bool stepInProgress_ = false;
    bool firstFrameInit_ = true;
    bool resumed_ = false;
    bool setTutorAfterLoadLobby_ = false;
    bool savePageOnSceneLoad_ = false;
    engine::RoutineHandle stageObjectRoutine_;
    bool isInstance_ = false;
    int sceneLoadedListener_ = 0;
    float idleBoxShaleTimerSeconds_ = 5;
    float idleHandTimerSeconds_ = 5;
    float idleAudioTimerSeconds_ = 10;
};

}  // namespace game
