/*
 * Answers questions about the tutorial from PrefsStorage and turns the steps' requests into
 * Messenger broadcasts. It keeps no tutorial state of its own except stepIdSource, which
 * TutorialManager sets while it lives. Queries fall back to false, 0 or an empty string while the
 * store or the driver is absent, so they can be asked at any time. Requests return nothing: a step
 * cannot learn from them whether its stage object was made.
 */
#include "game/tutorial/TutorialContext.h"

#include "game/core/Messenger.h"
#include "game/events/CatalogTutorialEvents.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/events/GiftEvents.h"
#include "game/events/LobbyEvent.h"
#include "game/events/LobbyTutorialEvents.h"
#include "game/events/TutorialEvents.h"
#include "game/storage/PrefsStorage.h"

namespace game {

bool TutorialContext::IsTutorialMode() {
    return PrefsStorage::Instance && PrefsStorage::Instance->IsTutorialActive();
}

// The number is returned whether or not the tutorial is running, so a caller that cares must ask
// IsTutorialMode as well.
int TutorialContext::GetTutorialStage() {
    return PrefsStorage::Instance ? PrefsStorage::Instance->GetTutorialStageID() : 0;
}

// Both tests are needed: a stored stage of 1 with the tutorial switched off gives false. The other
// three stage tests work the same way.
bool TutorialContext::IsTutorialOnGiftStage() {
    return IsTutorialMode() && GetTutorialStage() == kGiftStage;
}

bool TutorialContext::IsTutorialOnLobbyStage() {
    return IsTutorialMode() && GetTutorialStage() == kLobbyStage;
}

bool TutorialContext::IsTutorialOnCatalogStage() {
    return IsTutorialMode() && GetTutorialStage() == kCatalogStage;
}

bool TutorialContext::IsTutorialOnColoringStage() {
    return IsTutorialMode() && GetTutorialStage() == kColoringStage;
}

// Calling an empty std::function throws, hence the test before the call.
int TutorialContext::GetTutorialStepID() {
    return stepIdSource ? stepIdSource() : 0;
}

std::string TutorialContext::GetTutorialPageID() {
    return PrefsStorage::Instance ? PrefsStorage::Instance->GetTutorialColoringPageID() : "";
}

// Not the opposite of IsTutorialMode: a tutorial that has not been switched on yet is neither
// active nor passed. False is also the answer without a store, so OnTutorialEnable checks the
// store separately.
bool TutorialContext::isTutorialPassed() {
    return PrefsStorage::Instance && PrefsStorage::Instance->IsTutorialPassed();
}

// Without a store the call does nothing and is not remembered for later.
void TutorialContext::SetTutorialModePassed() {
    if (PrefsStorage::Instance) {
        PrefsStorage::Instance->SetTutorialPassed();
    }
}

void TutorialContext::CreateGiftGO() {
    Messenger<>::Broadcast(TUTORIAL_EVENTS::CREATE_GIFT_GO);
}

// Unlike the other create requests this one sends a second event, and FREEZE goes out only after
// the request for the object.
void TutorialContext::CreateLobbyTutorialGO() {
    Messenger<>::Broadcast(TUTORIAL_EVENTS::CREATE_LOBBY_TUTORIAL_GO);
    Messenger<>::Broadcast(LOBBY_EVENT::FREEZE);
}

void TutorialContext::CreateCatalogTutorialGO() {
    Messenger<>::Broadcast(TUTORIAL_EVENTS::CREATE_CATALOG_TUTORIAL_GO);
}

void TutorialContext::CreateColoringTutorialGO() {
    Messenger<>::Broadcast(TUTORIAL_EVENTS::CREATE_COLORING_TUTORIAL_GO);
}

void TutorialContext::PlayGiftOpenAudio() {
    Messenger<>::Broadcast(GIFT_EVENTS::OPEN_AUDIO);
}

void TutorialContext::PlayGiftShakeAnimation() {
    Messenger<>::Broadcast(GIFT_EVENTS::SHAKE);
}

void TutorialContext::PlayGiftPointingAnimation() {
    Messenger<>::Broadcast(GIFT_EVENTS::POINTER);
}

void TutorialContext::RunGiftIdleTimer() {
    Messenger<>::Broadcast(GIFT_EVENTS::RUN_IDLE_TIMER);
}

void TutorialContext::PlayLobbyOpenCatalogAudio() {
    Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::OPEN_AUDIO);
}

void TutorialContext::PlayLobbyAnimalsPointerAnimation() {
    Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::POINTER);
}

void TutorialContext::RunLobbyIdleTimer() {
    Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::RUN_IDLE_TIMER);
}

void TutorialContext::PlayCatalogOpenColoringAudio() {
    Messenger<>::Broadcast(CATALOG_TUTORIAL_EVENTS::OPEN_AUDIO);
}

void TutorialContext::PlayCatalogPointerAnimation() {
    Messenger<>::Broadcast(CATALOG_TUTORIAL_EVENTS::POINTER);
}

void TutorialContext::RunCatalogIdleTimer() {
    Messenger<>::Broadcast(CATALOG_TUTORIAL_EVENTS::RUN_IDLE_TIMER);
}

// The coloring stage has three steps, so its events come in three sets, for instrument, color and
// canvas, where the other stages have one set each.
void TutorialContext::PlayInstrumentPointerAnimation() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER);
}

void TutorialContext::PlayClickInstrumentAudio() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::INSTRUMENT_AUDIO);
}

void TutorialContext::RunInstrumentIdleTimer() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::RUN_INSTRUMENTS_IDLE_TIMER);
}

void TutorialContext::PlayColorPointerAnimation() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::COLOR_POINTER);
}

void TutorialContext::PlayClickColorAudio() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::COLOR_AUDIO);
}

void TutorialContext::RunColorIdleTimer() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::RUN_COLOR_IDLE_TIMER);
}

void TutorialContext::PlayCanvasColoringAnimation() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::CANVAS_ANIMATION);
}

void TutorialContext::PlayClickCanvasAudio() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::CANVAS_AUIDO);
}

void TutorialContext::RunCanvasIdleTimer() {
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::RUN_CANVAS_IDLE_TIMER);
}

}  // namespace game
