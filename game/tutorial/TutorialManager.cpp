/*
 * Drives the tutorial as a chain of stages, each a queue of steps, and keeps stage_ in memory
 * beside the stored stage. Update starts the current step once its scene is active; the step's
 * requests are broadcast by TutorialContext, and the create events come back here, where the stage
 * object is made. STEP_PASSED marks the step done, and a later Update takes the next step or moves
 * to the next stage. Awake must build the stages before Start or Update looks one up. Loaded
 * frames of one book bring the child back to a stored catalog or coloring stage.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Templates.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/ui/UiDumpWriter.h"
#include "game/content/AnimationStorage.h"
#include "game/content/PageOpener.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/FrameEvents.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/scenes/SceneLoader.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/TutorialContext.h"
#include "game/tutorial/TutorialStepFactory.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

// Serves twice: InitBook reacts only to this book's frames, and ResumeStage opens this book's
// catalog.
constexpr char kResumedBook[] = "animals";

}  // namespace

// A second instance returns before isInstance_ is set, which turns its Start, Update and OnDestroy
// into no-ops and leaves the shared hooks to the first.
void TutorialManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    isInstance_ = true;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    tutorialStages_ = TutorialStepFactory::CreateStages();
    TutorialContext::stepIdSource = [] { return Instance ? Instance->GetCurrentStepNumber() : 0; };
    // Outside the tutorial the dump member is a null JSON value instead of a stale stage and step.
    engine::UiDumpWriter::SetMember("tutorial", [] {
        if (!Instance || !TutorialContext::IsTutorialMode()) {
            return nlohmann::ordered_json();
        }
        return nlohmann::ordered_json{{"stage", Instance->GetStage()},
                                      {"step", Instance->GetCurrentStepNumber()}};
    });
    engine::GameObject* owner = gameObject();
    Messenger<bool>::AddListener(
        protocol::DEV_COMMAND::TUTORIAL,
        Messenger<bool>::Handler::Bind(this, &TutorialManager::OnTutorialSwitch), owner);
    Messenger<>::AddListener(
        TUTORIAL_EVENTS::STEP_PASSED,
        Messenger<>::Handler::Bind(this, &TutorialManager::SetCurrentStepPassed), owner);
    Messenger<>::AddListener(TUTORIAL_EVENTS::CREATE_GIFT_GO,
                             Messenger<>::Handler::Bind(this, &TutorialManager::OnCreateGift),
                             owner);
    Messenger<>::AddListener(
        TUTORIAL_EVENTS::CREATE_LOBBY_TUTORIAL_GO,
        Messenger<>::Handler::Bind(this, &TutorialManager::OnCreateLobbyTutorial), owner);
    Messenger<>::AddListener(
        TUTORIAL_EVENTS::CREATE_CATALOG_TUTORIAL_GO,
        Messenger<>::Handler::Bind(this, &TutorialManager::OnCreateCatalogTutorial), owner);
    Messenger<>::AddListener(
        TUTORIAL_EVENTS::CREATE_COLORING_TUTORIAL_GO,
        Messenger<>::Handler::Bind(this, &TutorialManager::OnCreateColoringTutorial), owner);
    Messenger<std::string>::AddListener(
        FRAME_EVENTS::FRAME_LOADED,
        Messenger<std::string>::Handler::Bind(this, &TutorialManager::OnFrameLoaded), owner);
}

// With the tutorial off, only stage_ is read here; when it is switched on later, Update finds no
// current step and enters that stage itself.
void TutorialManager::Start() {
    if (!isInstance_) {
        return;
    }
    sceneLoadedListener_ = engine::Application::Instance()->scenes().AddSceneLoadedListener(
        [this](engine::Scene&) { OnSceneLoaded(); });
    stage_ = TutorialContext::GetTutorialStage();
    if (!TutorialContext::isTutorialPassed() && AnimationStorage::Instance) {
        // The empty callback drops the result: the call is made only to have the animation read
        // before a stage needs it.
        for (const std::string& name : stageAnimations) {
            AnimationStorage::Instance->Get(
                name, [](std::shared_ptr<const Animation>) {}, gameObject());
        }
    }
    if (TutorialContext::IsTutorialMode()) {
        ChangeStage(stage_);
    }
}

// The application may already be gone at shutdown, so it is tested before the listener is removed.
// stepIdSource is cleared so that GetTutorialStepID falls back to 0.
void TutorialManager::OnDestroy() {
    if (!isInstance_) {
        return;
    }
    if (sceneLoadedListener_ && engine::Application::Instance()) {
        engine::Application::Instance()->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    }
    engine::UiDumpWriter::RemoveMember("tutorial");
    TutorialContext::stepIdSource = nullptr;
    currentTutorialGO_ = nullptr;
    canvasRT_ = nullptr;
    Instance = nullptr;
}

// A number with no stage ends the tutorial, and a stage with no steps left is passed over at once.
// currentStage_ points into tutorialStages_, which is sound because std::map does not move its
// elements when others are added.
void TutorialManager::ChangeStage(int stage) {
    auto found = tutorialStages_.find(stage);
    if (found == tutorialStages_.end()) {
        currentStage_ = nullptr;
        currentStep_.reset();
        PassTutorial();
        return;
    }
    currentStage_ = &found->second;
    if (currentStage_->Complete()) {
        ChangeStageToNext();
        return;
    }
    GetNextStep();
}

// Taking a step removes it from the stage, so Complete() is already true while the last step is
// still running.
void TutorialManager::GetNextStep() {
    currentStep_ = currentStage_ ? currentStage_->GetNextStep() : std::nullopt;
}

// The pending switch-on is dropped too, or the next lobby load would call SetTutorial(true) after
// the tutorial has been passed.
void TutorialManager::PassTutorial() {
    setTutorAfterLoadLobby_ = false;
    TutorialContext::SetTutorialModePassed();
    forceTutorialEnable = false;
}

void TutorialManager::Update() {
    if (!isInstance_ || !TutorialContext::IsTutorialMode()) {
        return;
    }
    if (!currentStep_ || !currentStage_) {
        ChangeStage(stage_);
        return;
    }
    // Both tests are needed, since an empty queue alone only means that the last step has been
    // handed out. The stage object is destroyed here and not between steps, so the steps of one
    // stage can share it.
    if (currentStage_->Complete() && currentStep_->Done()) {
        if (currentTutorialGO_) {
            engine::GameObject::Destroy(currentTutorialGO_.Get());
        }
        currentTutorialGO_ = nullptr;
        stepInProgress_ = false;
        ChangeStageToNext();
        return;
    }
    if (currentStep_->Done()) {
        GetNextStep();
        stepInProgress_ = false;
    }
    // A step taken just above can start in the same frame. If its scene is not active the test is
    // repeated each frame, and stepInProgress_ keeps the action from running again while the step
    // waits to be passed.
    if (currentStep_ && currentStep_->IsStepConditionsSuitable() && !stepInProgress_) {
        stepInProgress_ = true;
        currentStep_->DoStepAction();
    }
}

// The coloring stage is the last, so it passes the tutorial instead of counting on. Otherwise
// stage_ moves first and the store follows: from 2, stage_ becomes 3 while the store still holds 2
// until IncrementTutorialStage.
void TutorialManager::ChangeStageToNext() {
    if (stage_ == TutorialStepFactory::kColoringInside) {
        PassTutorial();
        currentStep_.reset();
        currentStage_ = nullptr;
        engine::Log::Info("TUTORIAL IS COMPLETE");
        return;
    }
    ++stage_;
    ChangeStage(stage_);
    IncrementTutorialStage();
}

// Tests the stored stage, which still names the stage being left. Leaving 1 or 2 is stored at once
// with an empty page id; leaving 3 is put off until OnSceneLoaded.
void TutorialManager::IncrementTutorialStage() {
    if (!PrefsStorage::Instance) {
        return;
    }
    if (PrefsStorage::Instance->GetTutorialStageID() != TutorialContext::kCatalogStage) {
        PrefsStorage::Instance->IncrementTutorialStage("");
        return;
    }
    // Leaving the catalog: the page is known once the coloring scene it opened has loaded.
    savePageOnSceneLoad_ = true;
}

// The flag is cleared first so that one departure from the catalog advances the store once. With
// no page selected the id is empty.
void TutorialManager::SaveTutorialPage() {
    savePageOnSceneLoad_ = false;
    const auto page = engine::PaintCanvasView::SelectedPage();
    const std::string id = page ? page->UniqueId : "";
    engine::Log::Info("Saving page ID for tutorial: " + id);
    if (PrefsStorage::Instance) {
        PrefsStorage::Instance->IncrementTutorialStage(id);
    }
}

void TutorialManager::OnSceneLoaded() {
    if (savePageOnSceneLoad_) {
        SaveTutorialPage();
    }
    // A stage whose object went with the scene the child left starts again from its first step
    // when the child is back, rather than wait for a tap on something no longer there.
    if (stepInProgress_ && !currentTutorialGO_ && currentStage_ &&
        TutorialContext::IsTutorialMode()) {
        RestartStage();
    }
    // Completes a switch-on that OnTutorialEnable put off because the child was in another scene.
    if (setTutorAfterLoadLobby_ && SceneLoader::IsLobbyScene() &&
        !TutorialContext::IsTutorialMode() && PrefsStorage::Instance) {
        setTutorAfterLoadLobby_ = false;
        PrefsStorage::Instance->SetTutorial(true);
    }
}

// The stage's used steps are gone from its queue, so a new set is built and only this stage is
// taken from it. Stopped at step 7, the coloring stage gets 6, 7 and 8 again and starts from 6.
void TutorialManager::RestartStage() {
    std::map<int, TutorialStageModel> fresh = TutorialStepFactory::CreateStages();
    auto found = fresh.find(stage_);
    if (found == fresh.end()) {
        return;
    }
    tutorialStages_[stage_] = std::move(found->second);
    currentStage_ = &tutorialStages_[stage_];
    stepInProgress_ = false;
    GetNextStep();
}

// Only marks the step; the change happens in Update. The stage object that broadcast the pass can
// therefore finish its own call before it is destroyed.
void TutorialManager::SetCurrentStepPassed() {
    if (currentStep_) {
        currentStep_->SetDone(true);
    }
}

// Without the force flag only a true switch on an inactive tutorial goes further, so a false one
// never stops a running tutorial. The force flag skips that test, but not the tests for a passed
// tutorial or an absent store.
void TutorialManager::OnTutorialEnable(bool enabled) {
    if (TutorialContext::isTutorialPassed() || !PrefsStorage::Instance) {
        return;
    }
    if (!forceTutorialEnable && (TutorialContext::IsTutorialMode() || !enabled)) {
        return;
    }
    if (SceneLoader::IsStartLoadScene()) {
        PrefsStorage::Instance->SetTutorial(true);
        return;
    }
    // Set before the broadcast, so that OnSceneLoaded finds it however soon the lobby loads.
    setTutorAfterLoadLobby_ = true;
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
}

void TutorialManager::StartStageObject(const engine::Template& templ) {
    stageObjectRoutine_ = StartRoutine(CreateStageObject(this, templ));
}

// The template is taken by value because the routine can outlive the reference given to
// StartStageObject. It waits frame by frame until the current step's scene is active, since the
// canvas is looked up by name in what is loaded then.
engine::Routine TutorialManager::CreateStageObject(TutorialManager* self, engine::Template templ) {
    while (!(self->currentStep_ && self->currentStep_->IsStepConditionsSuitable())) {
        co_await engine::NextFrame{};
    }
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        engine::Log::Error("Canvas not found!");
        self->SkipStage();
        co_return;
    }
    engine::GameObject* object = engine::Templates::Instantiate(templ, canvas);
    if (!object) {
        self->SkipStage();
        co_return;
    }
    self->canvasRT_ = dynamic_cast<engine::RectTransform*>(&canvas->transform());
    self->currentTutorialGO_ = object;
}

// Draws the remaining steps without running them and marks the last one done, which is the state
// Update needs to change stage. Failing at step 1, it takes 2 and 3, marks 3, and the lobby stage
// follows.
void TutorialManager::SkipStage() {
    engine::Log::Error("The tutorial's stage " + std::to_string(stage_) +
                       " has no stage object: it is passed over");
    while (currentStage_ && !currentStage_->Complete()) {
        GetNextStep();
    }
    SetCurrentStepPassed();
}

// The first matching frame during the tutorial only clears firstFrameInit_; the second starts
// ResumeStage, and later ones are ignored.
void TutorialManager::InitBook(const std::string& bookKey) {
    if (!TutorialContext::IsTutorialMode() || bookKey != kResumedBook) {
        return;
    }
    if (firstFrameInit_) {
        firstFrameInit_ = false;
        return;
    }
    // Once a run: a frame loaded again later must not send the child back a second time.
    if (resumed_) {
        return;
    }
    resumed_ = true;
    static_cast<void>(StartRoutine(ResumeStage(this)));
}

// Waits for the store and a current stage before choosing. Stage 3 loads the catalog, stage 4
// opens the stored page, and the others end without a scene change.
engine::Routine TutorialManager::ResumeStage(TutorialManager* self) {
    while (!PrefsStorage::Instance || !self->currentStage_) {
        co_await engine::NextFrame{};
    }
    if (self->stage_ == TutorialContext::kCatalogStage) {
        Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG,
                                          std::string(kResumedBook));
        co_return;
    }
    if (self->stage_ != TutorialContext::kColoringStage) {
        co_return;
    }
    const std::string pageId = PrefsStorage::Instance->GetTutorialColoringPageID();
    if (pageId.empty()) {
        engine::Log::Error("Tutorial coloring page id is IsNullOrEmpty!!");
        co_return;
    }
    engine::GameObject* holder =
        engine::GameObject::Create("TutorialPageOpener", self->gameObject());
    auto* opener = holder->AddComponent<PageOpener>();
    opener->pageId = pageId;
    // The failure may be reported after this routine has ended, so the callback holds a Ref and
    // tests it instead of using self.
    engine::Ref<TutorialManager> manager(self);
    opener->onFailed = [manager](const std::string& reason) {
        if (manager) {
            manager->ResumeAtLobbyStage(reason);
        }
    };
}

// The store and stage_ are set back together; otherwise the next launch would start from the stage
// that could not be resumed.
void TutorialManager::ResumeAtLobbyStage(const std::string& reason) {
    engine::Log::Warning("The tutorial goes back to the book choice: " + reason);
    if (PrefsStorage::Instance) {
        PrefsStorage::Instance->SetTutorialStage(TutorialContext::kLobbyStage);
    }
    stage_ = TutorialContext::kLobbyStage;
    stepInProgress_ = false;
    ChangeStage(stage_);
}

}  // namespace game
