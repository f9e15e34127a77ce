#pragma once
// Where every other screen asks whether the first-run tutorial is running and at which stage,
// and how the steps ask the stage objects for their prompts.

#include <functional>
#include <string>

namespace game {

class TutorialContext {
public:
    static constexpr int kGiftStage = 1;
    static constexpr int kLobbyStage = 2;
    static constexpr int kCatalogStage = 3;
    static constexpr int kColoringStage = 4;

    // The in-memory tutorial flag of the preferences store; false before the store exists.
    static bool IsTutorialMode();
    // The stored stage; 0 before the store exists.
    static int GetTutorialStage();
    static bool IsTutorialOnGiftStage();
    static bool IsTutorialOnLobbyStage();
    static bool IsTutorialOnCatalogStage();
    static bool IsTutorialOnColoringStage();
    // The driver's running step; 0 without one.
    static int GetTutorialStepID();
    // Set by the driver while it runs, which tells the running step.
    static inline std::function<int()> stepIdSource;
    static std::string GetTutorialPageID();
    static bool isTutorialPassed();
    static void SetTutorialModePassed();

    static void CreateGiftGO();
    static void CreateLobbyTutorialGO();
    static void CreateCatalogTutorialGO();
    static void CreateColoringTutorialGO();

    static void PlayGiftOpenAudio();
    static void PlayGiftShakeAnimation();
    static void PlayGiftPointingAnimation();
    static void RunGiftIdleTimer();
    static void PlayLobbyOpenCatalogAudio();
    static void PlayLobbyAnimalsPointerAnimation();
    static void RunLobbyIdleTimer();
    static void PlayCatalogOpenColoringAudio();
    static void PlayCatalogPointerAnimation();
    static void RunCatalogIdleTimer();
    static void PlayInstrumentPointerAnimation();
    static void PlayClickInstrumentAudio();
    static void RunInstrumentIdleTimer();
    static void PlayColorPointerAnimation();
    static void PlayClickColorAudio();
    static void RunColorIdleTimer();
    static void PlayCanvasColoringAnimation();
    static void PlayClickCanvasAudio();
    static void RunCanvasIdleTimer();
};

}  // namespace game
