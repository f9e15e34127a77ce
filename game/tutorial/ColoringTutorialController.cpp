/*
 * Leads the child through three choices in a fixed order, each guarded by waiting_ and by the step
 * number in TutorialContext. Some bus events play a prompt, start the reminders or show a gesture;
 * others report what the child has done. An accepted choice moves waiting_ on, stops the reminders
 * and starts PassStep, which broadcasts STEP_PASSED after a delay. The reminders are two looping
 * routines, one for the voice and one for the hand, started and stopped as a pair. Each gesture
 * looks for its target on the screen anew and places the hand before animating it.
 */
#include "game/tutorial/ColoringTutorialController.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "engine/core/RoutineWait.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioScript.h"
#include "game/coloring/ChangeBrushOnClickController.h"
#include "game/coloring/ColoringPalette.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/events/ColorsEvent.h"
#include "game/events/ToolsEvents.h"
#include "game/events/TutorialEvents.h"
#include "game/helper/HelperManager.h"
#include "game/helper/VoiceOverStorage.h"
#include "game/tutorial/TutorialContext.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

using Prompt = void (ColoringTutorialController::*)();

// These are compared with TutorialContext::GetTutorialStepID, so they must follow the tutorial's
// own numbering; with a wrong number the choice of that step would never pass it.
constexpr int kInstrumentStep = 6;
constexpr int kColorStep = 7;
constexpr int kDrawingStep = 8;

// Gives nothing for a null object or one without a RectTransform, so a caller can pass the result
// of a failed search straight in. A rect at x 100 with width 60 has its centre at 130.
std::optional<engine::Vector2> CentreOf(const engine::GameObject* object) {
    auto* rect = object ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr;
    if (!rect) {
        return std::nullopt;
    }
    const engine::Rect r = rect->WorldRect();
    return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
}

// An instrument the child has not got yet, so that choosing it changes what the bar shows;
// the first one when every button is on or none has a toggle.
engine::GameObject* InstrumentTarget() {
    engine::GameObject* panel =
        engine::GameObject::Find(ColoringTutorialController::kInstrumentsPanel);
    if (!panel) {
        return nullptr;
    }
    engine::GameObject* first = nullptr;
    for (const auto& child : panel->children()) {
        if (!child->activeInHierarchy() || !child->GetComponent<ChangeBrushOnClickController>()) {
            continue;
        }
        // Keeps the first usable button as the fallback. If the first button is on and the second
        // off, the second is returned; if both are on, the loop runs out and the first is
        // returned.
        first = first ? first : child.get();
        auto* toggle = child->GetComponent<engine::Toggle>();
        if (toggle && !toggle->isOn()) {
            return child.get();
        }
    }
    return first;
}

// A swatch beside the middle one: the middle one paints already, so a tap on it changes no
// colour, while a tap on its neighbour scrolls that one into the middle.
engine::GameObject* SwatchTarget() {
    engine::GameObject* strip = engine::GameObject::Find(ColoringTutorialController::kPalette);
    auto* palette = strip ? strip->GetComponent<ColoringPalette>() : nullptr;
    if (!palette || palette->selectedIndex() < 0) {
        return nullptr;
    }
    // The next swatch is tried before the previous one. With index 4 the names are Swatch:5, then
    // Swatch:3; at the end of the strip the first name finds nothing and the second is used.
    for (const int index : {palette->selectedIndex() + 1, palette->selectedIndex() - 1}) {
        const std::string name = ColoringTutorialController::kSwatchPrefix + std::to_string(index);
        if (engine::GameObject* swatch = engine::GameObject::Find(name)) {
            return swatch;
        }
    }
    return nullptr;
}

float HandSeconds() {
    return TutorialManager::Instance ? TutorialManager::Instance->GetIdleHandTimerSeconds()
                                     : ColoringTutorialController::kDefaultHandSeconds;
}

float AudioSeconds() {
    return TutorialManager::Instance ? TutorialManager::Instance->GetIdleAudioTimerSeconds()
                                     : ColoringTutorialController::kDefaultAudioSeconds;
}

// The getter comes as a member pointer so that the check for a missing storage is written once.
// The null clip returned in that case is dealt with in PlayVoice.
std::shared_ptr<engine::AudioClip> Voice(
    std::shared_ptr<engine::AudioClip> (VoiceOverStorage::*getter)()) {
    return VoiceOverStorage::Instance ? (VoiceOverStorage::Instance->*getter)() : nullptr;
}

}  // namespace

void ColoringTutorialController::Awake() {
    // All these prompts take no arguments, so one loop can subscribe them; a new prompt of this
    // kind needs only a new pair here.
    const std::pair<COLORING_TUTORIAL_EVENTS, Prompt> prompts[] = {
        {COLORING_TUTORIAL_EVENTS::INSTRUMENT_AUDIO,
         &ColoringTutorialController::PlayInstrumentAudio},
        {COLORING_TUTORIAL_EVENTS::COLOR_AUDIO, &ColoringTutorialController::PlayColorAudio},
        {COLORING_TUTORIAL_EVENTS::CANVAS_AUIDO, &ColoringTutorialController::PlayCanvasAudio},
        {COLORING_TUTORIAL_EVENTS::RUN_INSTRUMENTS_IDLE_TIMER,
         &ColoringTutorialController::RunInstrumentsIdleTimer},
        {COLORING_TUTORIAL_EVENTS::RUN_COLOR_IDLE_TIMER,
         &ColoringTutorialController::RunColorIdleTimer},
        {COLORING_TUTORIAL_EVENTS::RUN_CANVAS_IDLE_TIMER,
         &ColoringTutorialController::RunCanvasIdleTimer},
        {COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER,
         &ColoringTutorialController::PlayInstrumentsPointerAnimation},
        {COLORING_TUTORIAL_EVENTS::COLOR_POINTER,
         &ColoringTutorialController::PlayColorPointerAnimation},
        {COLORING_TUTORIAL_EVENTS::CANVAS_ANIMATION,
         &ColoringTutorialController::PlayCanvasAnimation},
    };
    for (const auto& [key, prompt] : prompts) {
        // The prompts share one payload, so their keys are checked by name.
        Messenger<>::AddListener(EnumExtensions::GetEventKey(key),
                                 Messenger<>::Handler::Bind(this, prompt), gameObject());
    }
    // The choices are heard from the start; each counts only in its turn, see waiting_.
    Messenger<INSTRUMENT_TYPE>::AddListener(TOOLS_EVENTS::TOOLS_CLICKED,
                                            Messenger<INSTRUMENT_TYPE>::Handler::Bind(
                                                this, &ColoringTutorialController::OnToolsSelected),
                                            gameObject());
    Messenger<InstrumentColorView>::AddListener(
        COLORS_EVENT::COLORS_CHANGED,
        Messenger<InstrumentColorView>::Handler::Bind(this,
                                                      &ColoringTutorialController::OnColorSelected),
        gameObject());
    Messenger<>::AddListener(
        COLORING_TUTORIAL_EVENTS::USER_END_PAINT,
        Messenger<>::Handler::Bind(this, &ColoringTutorialController::OnUserEndPaint),
        gameObject());
}

void ColoringTutorialController::OnToolsSelected(const INSTRUMENT_TYPE& /*type*/) {
    // The child can pick a tool at any moment, so the pick counts only while an instrument is
    // waited for and step 6 is running. Which tool it was makes no difference.
    if (waiting_ != Waiting::INSTRUMENT || !OnStep(kInstrumentStep)) {
        return;
    }
    // Moved on before PassStep starts: a second tap during the one-second delay is already turned
    // away and cannot pass the step twice.
    waiting_ = Waiting::COLOR;
    StopIdleTimers();
    static_cast<void>(StartRoutine(PassStep()));
}

void ColoringTutorialController::OnColorSelected(const InstrumentColorView& /*colorView*/) {
    // waiting_ becomes COLOR before the instrument step's pass is broadcast, so the step number is
    // needed as well: a colour picked while it is still 6 is ignored.
    if (waiting_ != Waiting::COLOR || !OnStep(kColorStep)) {
        return;
    }
    waiting_ = Waiting::STROKE;
    StopIdleTimers();
    static_cast<void>(StartRoutine(PassStep()));
}

void ColoringTutorialController::OnUserEndPaint() {
    if (waiting_ != Waiting::STROKE || !OnStep(kDrawingStep)) {
        return;
    }
    waiting_ = Waiting::NOTHING;
    StopIdleTimers();
    // A voice still playing is stopped before the helper's joy; the handlers of the two earlier
    // choices do not do this.
    if (AudioScript::Instance) {
        AudioScript::Instance->StopVoiceMusicIfPlays();
    }
    static_cast<void>(StartRoutine(PassStep()));
}

bool ColoringTutorialController::OnStep(int stepId) {
    return TutorialContext::IsTutorialOnColoringStage() &&
           TutorialContext::GetTutorialStepID() == stepId;
}

// Works without the controller, through the helper singleton and the bus alone. The joy starts
// first and the broadcast follows after kPassDelay, so listeners do not move on in the same moment
// as the child's choice.
engine::Routine ColoringTutorialController::PassStep() {
    if (HelperManager::Instance) {
        HelperManager::Instance->HelperJoy();
    }
    co_await engine::WaitSeconds{kPassDelay};
    Messenger<>::Broadcast(TUTORIAL_EVENTS::STEP_PASSED);
}

void ColoringTutorialController::PlayInstrumentAudio() {
    PlayVoice(Voice(&VoiceOverStorage::GetVoicePetColoringInstrument), "instrument");
}

void ColoringTutorialController::PlayColorAudio() {
    PlayVoice(Voice(&VoiceOverStorage::GetVoicePetColoringColor), "colour");
}

void ColoringTutorialController::PlayCanvasAudio() {
    PlayVoice(Voice(&VoiceOverStorage::GetVoicePetColoringSlide), "slide");
}

void ColoringTutorialController::PlayVoice(const Clip& clip, const char* prompt) {
    if (!clip) {
        // One flag serves all the prompts, so after the first missing voice the others are skipped
        // without a message. The prompt name goes into the warning text only.
        if (!reportedNoVoice_) {
            reportedNoVoice_ = true;
            engine::Log::Warning(std::string("The coloring tutorial has no ") + prompt +
                                 " voice: the prompt is shown only");
        }
        return;
    }
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayVoice(clip);
    }
}

void ColoringTutorialController::RunInstrumentsIdleTimer() {
    RunIdleTimers(Voice(&VoiceOverStorage::GetVoicePetColoringInstrument),
                  &ColoringTutorialController::PlayInstrumentsPointerAnimation);
}

void ColoringTutorialController::RunColorIdleTimer() {
    RunIdleTimers(Voice(&VoiceOverStorage::GetVoicePetColoringColor),
                  &ColoringTutorialController::PlayColorPointerAnimation);
}

void ColoringTutorialController::RunCanvasIdleTimer() {
    RunIdleTimers(Voice(&VoiceOverStorage::GetVoicePetColoringSlide),
                  &ColoringTutorialController::PlayCanvasAnimation);
}

void ColoringTutorialController::RunIdleTimers(Clip clip, Gesture gesture) {
    // The old pair is stopped first; otherwise a repeated timer event would leave two sets of
    // loops running, with handles to only one of them.
    StopIdleTimers();
    audioIdleRoutine = StartRoutine(AudioReminder(this, std::move(clip)));
    handIdleRoutine = StartRoutine(HandReminder(this, gesture));
}

void ColoringTutorialController::StopIdleTimers() {
    if (audioIdleRoutine) {
        StopRoutine(audioIdleRoutine);
        // An emptied handle marks the reminder as not running, so stopping twice does no harm.
        audioIdleRoutine = {};
    }
    if (handIdleRoutine) {
        StopRoutine(handIdleRoutine);
        handIdleRoutine = {};
    }
}

// The clip is taken by value because the routine outlives the call that starts it and needs its
// own share of the clip across the waits.
engine::Routine ColoringTutorialController::AudioReminder(ColoringTutorialController* self,
                                                          Clip clip) {
    while (TutorialContext::IsTutorialMode()) {
        // The wait comes before the voice, so the reminder never talks over the start of the step:
        // with the default of 10 seconds it is heard at about 10, 20 and 30. The interval is read
        // again in each round.
        co_await engine::WaitSeconds{AudioSeconds()};
        // The tutorial may have ended during the wait, and a reminder after that would be out of
        // place.
        if (!TutorialContext::IsTutorialMode()) {
            co_return;
        }
        self->PlayVoice(clip, "reminder");
    }
}

engine::Routine ColoringTutorialController::HandReminder(ColoringTutorialController* self,
                                                         Gesture gesture) {
    while (TutorialContext::IsTutorialMode()) {
        // Same shape as AudioReminder, with its own interval: by default the hand shows at about 5
        // and 10 seconds, the voice at 10. The gesture is started and not awaited, so the next
        // wait begins while the hand may still be moving.
        co_await engine::WaitSeconds{HandSeconds()};
        if (!TutorialContext::IsTutorialMode()) {
            co_return;
        }
        (self->*gesture)();
    }
}

void ColoringTutorialController::PlayInstrumentsPointerAnimation() {
    if (const auto at = CentreOf(InstrumentTarget())) {
        PlaceHand(*at);
    } else {
        engine::Log::Warning("The coloring tutorial finds no instrument button to point at");
    }
    // The gesture plays even when no button was found; the hand then shows where it was last
    // placed.
    if (auto* anim = animController.Get()) {
        anim->PlayPointerAnimation(nullptr);
    }
}

void ColoringTutorialController::PlayColorPointerAnimation() {
    // Searched at each call, because the selected swatch, and with it the neighbour to point at,
    // can change between two reminders.
    if (const auto at = CentreOf(SwatchTarget())) {
        PlaceHand(*at);
    } else {
        engine::Log::Warning("The coloring tutorial finds no swatch to point at");
    }
    if (auto* anim = animController.Get()) {
        anim->PlayPointerAnimation(nullptr);
    }
}

void ColoringTutorialController::PlayCanvasAnimation() {
    const auto page = CentreOf(engine::GameObject::Find(kPage));
    engine::RectTransform* hand = handRT.Get();
    if (page && hand) {
        // The offset is in canvas units and the page centre in world units, so the offset is
        // scaled by the hand's parent. With a centre at x 500, an offset of -40 and a scale of 2,
        // the slide starts at 420. Without a parent the scale is 1.
        const engine::Transform* parent = hand->parent();
        const engine::Vector3 scale = parent ? parent->lossyScale() : engine::Vector3{1, 1, 1};
        PlaceHand({page->x + canvasPointerStartPos.x * scale.x,
                   page->y + canvasPointerStartPos.y * scale.y});
    } else if (!page) {
        engine::Log::Warning("The coloring tutorial finds no page to slide over");
    }
    if (auto* anim = animController.Get()) {
        anim->PlayCanvasAnimation(nullptr);
    }
}

void ColoringTutorialController::PlaceHand(engine::Vector2 world) {
    if (engine::RectTransform* hand = handRT.Get()) {
        // Only x and y change; the hand keeps its own z and so its depth.
        hand->SetPosition({world.x, world.y, hand->position().z});
    }
}

}  // namespace game
