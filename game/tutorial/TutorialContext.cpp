#include "game/tutorial/TutorialContext.h"

#include "game/storage/PrefsStorage.h"

namespace game {

bool TutorialContext::IsTutorialMode() {
    return PrefsStorage::Instance && PrefsStorage::Instance->IsTutorialActive();
}

bool TutorialContext::IsTutorialOnGiftStage() {
    return IsTutorialMode() && PrefsStorage::Instance->GetTutorialStageID() == kGiftStage;
}

bool TutorialContext::IsTutorialOnCatalogStage() {
    return IsTutorialMode() && PrefsStorage::Instance->GetTutorialStageID() == kCatalogStage;
}

bool TutorialContext::IsTutorialOnColoringStage() {
    return IsTutorialMode() && PrefsStorage::Instance->GetTutorialStageID() == kColoringStage;
}

}  // namespace game
