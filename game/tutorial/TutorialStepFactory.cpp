/*
 * Builds the tutorial's script: the steps of each stage, in the order they are to run. Every call
 * makes new step objects, which is what lets TutorialManager restart a stage whose steps are used
 * up.
 */
#include "game/tutorial/TutorialStepFactory.h"

#include <memory>

#include "game/tutorial/DrawingStep.h"
#include "game/tutorial/IncrementGiftSizeStep.h"
#include "game/tutorial/OpenCatalogStep.h"
#include "game/tutorial/OpenGiftStep.h"
#include "game/tutorial/SelectColorStep.h"
#include "game/tutorial/SelectColoringPageStep.h"
#include "game/tutorial/SelectInstrumentStep.h"
#include "game/tutorial/ShowGiftStep.h"

namespace game {

std::map<int, TutorialStageModel> TutorialStepFactory::CreateStages() {
    std::map<int, TutorialStageModel> stages;
    // The map creates a stage on its first mention. Step ids run on across stages, so the lobby
    // begins with 4.
    stages[kGift].AddStep({1, std::make_shared<ShowGiftStep>()});
    stages[kGift].AddStep({2, std::make_shared<IncrementGiftSizeStep>()});
    stages[kGift].AddStep({3, std::make_shared<OpenGiftStep>()});
    stages[kLobby].AddStep({4, std::make_shared<OpenCatalogStep>()});
    stages[kCatalog].AddStep({5, std::make_shared<SelectColoringPageStep>()});
    stages[kColoringInside].AddStep({6, std::make_shared<SelectInstrumentStep>()});
    stages[kColoringInside].AddStep({7, std::make_shared<SelectColorStep>()});
    stages[kColoringInside].AddStep({8, std::make_shared<DrawingStep>()});
    return stages;
}

}  // namespace game
