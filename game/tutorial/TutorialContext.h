#pragma once
// Where other screens ask whether the first-run tutorial is running and at which stage.

namespace game {

class TutorialContext {
public:
    static constexpr int kGiftStage = 1;
    static constexpr int kCatalogStage = 3;
    static constexpr int kColoringStage = 4;

    // The in-memory tutorial flag of the preferences store; false before the store exists.
    static bool IsTutorialMode();
    static bool IsTutorialOnGiftStage();
    static bool IsTutorialOnCatalogStage();
    static bool IsTutorialOnColoringStage();
};

}  // namespace game
