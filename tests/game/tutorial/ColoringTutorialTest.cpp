/*
 * Checks the coloring stage of the tutorial by broadcasting messages and watching the hand, the
 * voice and the count of passed steps. SetUp brings the tutorial's driver to its step and then
 * builds the stage from its template, with a hand whose gesture has a known length. Prompts go in
 * as COLORING_TUTORIAL_EVENTS, the child's choices as tool and colour events and the end of a
 * stroke. The stage answers over time, so the checks count frames at sixty a second and look just
 * before and just after the moment something is due.
 */
#include "game/tutorial/ColoringTutorialController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Templates.h"
#include "engine/ui/Toggle.h"
#include "game/app/ColoringTutorialBuilder.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/audio/AudioScript.h"
#include "game/coloring/ChangeBrushOnClickController.h"
#include "game/coloring/InstrumentColorView.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/events/ColorsEvent.h"
#include "game/events/ToolsEvents.h"
#include "game/events/TutorialEvents.h"
#include "game/helper/VoiceOverStorage.h"
#include "game/tutorial/TutorialContext.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

// A hand whose gesture lasts half a second.
constexpr const char* kHand = R"({
    "name": "hand",
    "bones": [{"name": "finger"}],
    "animations": [{"name": "animtion0", "duration": 0.5,
                    "bones": [{"bone": "finger", "keys": [{"time": 0}, {"time": 0.5, "y": -10}]}]}]
})";

// The coloring stage object over a canvas view named as the screen names its page, with the
// tutorial's driver at the coloring stage.
class ColoringTutorialTest : public ColoringScreenFixture {
protected:
    void SetUp() override {
        ColoringScreenFixture::SetUp();
        view->gameObject()->SetName(ColoringTutorialController::kPage);
        StartColoringTutorial();
        engine::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
        Frames(1);
        // The tests rely on this start: 6 waits for an instrument, 7 for a colour and 8 for a
        // stroke.
        ASSERT_EQ(TutorialContext::GetTutorialStepID(), 6);
        Messenger<>::AddListener(TUTORIAL_EVENTS::STEP_PASSED, [this] { ++passed; });
        ColoringTutorialBuilder::RegisterTemplate();
        stage = engine::Templates::Instantiate(ColoringTutorialBuilder::Template(), ui->canvas);
        ASSERT_NE(stage, nullptr);
        controller = stage->GetComponent<ColoringTutorialController>();
        handObject = stage->FindChild(TutorialHandBuilder::kName);
        ASSERT_NE(handObject, nullptr);
        // The times below rest on the 0.5 seconds of this data and not on packaged art.
        ASSERT_TRUE(
            handObject->GetComponent<engine::Armature>()->ParseData(kHand, "hand.json", nullptr));
    }
    void TearDown() override {
        CloseApp();
        engine::Templates::Unregister(ColoringTutorialBuilder::kTemplateBuilder);
        ColoringScreenFixture::TearDown();
    }

    // Half a frame is added before the cast truncates, so a product just under a whole number
    // keeps its last frame: 1.1 gives 66 frames and 0.55 gives 33.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // GetEventKey turns the enum value into the Messenger key. The listeners have acted when this
    // returns, which lets a test check the hand right after it.
    static void Send(COLORING_TUTORIAL_EVENTS prompt) {
        Messenger<>::Broadcast(EnumExtensions::GetEventKey(prompt));
    }
    static void ChooseInstrument() {
        Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, INSTRUMENT_TYPE::MARKER);
    }
    static void ChooseColor() {
        Messenger<InstrumentColorView>::Broadcast(COLORS_EVENT::COLORS_CHANGED,
                                                  InstrumentColorView{});
    }
    static void EndStroke() { Send(COLORING_TUTORIAL_EVENTS::USER_END_PAINT); }
    engine::Vector2 Hand() const {
        const engine::Vector3 at = handObject->transform().position();
        return {at.x, at.y};
    }
    bool HandShown() const { return handObject->activeInHierarchy(); }

    engine::GameObject* stage = nullptr;
    ColoringTutorialController* controller = nullptr;
    engine::GameObject* handObject = nullptr;
    int passed = 0;
};

TEST_F(ColoringTutorialTest, EachChoiceCountsOnlyAtItsOwnStepAndPassesItOnceASecondLater) {
    ChooseColor();
    EndStroke();
    Seconds(2);
    EXPECT_EQ(passed, 0) << "a colour or a stroke before any instrument passes nothing";

    ChooseInstrument();
    ChooseInstrument();
    // 59 frames are just short of the second between a choice and its step being passed; two more
    // bring the count to 61.
    Frames(59);
    EXPECT_EQ(passed, 0);
    Frames(2);
    EXPECT_EQ(passed, 1) << "two instruments in a row pass the step once";
    Frames(1);
    ASSERT_EQ(TutorialContext::GetTutorialStepID(), 7);

    // At step 7 neither an instrument nor a stroke starts the countdown; at step 8, below, a
    // colour does not.
    ChooseInstrument();
    EndStroke();
    Seconds(2);
    EXPECT_EQ(passed, 1);
    ChooseColor();
    Seconds(1.1f);
    EXPECT_EQ(passed, 2);
    ASSERT_EQ(TutorialContext::GetTutorialStepID(), 8);

    ChooseColor();
    Seconds(2);
    EXPECT_EQ(passed, 2);
    EndStroke();
    EndStroke();
    Seconds(1.1f);
    EXPECT_EQ(passed, 3);
    EXPECT_TRUE(TutorialContext::isTutorialPassed());
}

TEST_F(ColoringTutorialTest, TheFirstTapGestureStartsASecondLateTheNextAtOnceOnAnUnchosenButton) {
    auto* panel = ui->Element(ColoringTutorialController::kInstrumentsPanel, {0, 500, 100, 300});
    // The toggle that is on marks the pencil as chosen, so the hand has to pass it over. The
    // marker's middle is x 0 + 50 and y 500 + 50 + 50, which gives (50, 600).
    for (const auto& [name, on, y] : {std::tuple{"Instrument:pencil", true, 200.0f},
                                      std::tuple{"Instrument:marker", false, 50.0f}}) {
        auto* button = ui->Element(name, {0, y, 100, 100}, panel);
        button->AddComponent<engine::Toggle>()->SetIsOn(on, false);
        button->AddComponent<ChangeBrushOnClickController>();
        button->SetActive(true);
    }
    panel->SetActive(true);

    Send(COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER);
    EXPECT_EQ(Hand(), (engine::Vector2{50, 600})) << "the marker's middle, not the pencil's";
    // Frame 55 is inside the one-second wait of the first gesture and frame 65 is past it. The 33
    // frames that follow outlast the half-second gesture.
    Frames(55);
    EXPECT_FALSE(HandShown());
    Frames(10);
    EXPECT_TRUE(HandShown());
    Seconds(0.55f);
    EXPECT_FALSE(HandShown()) << "the hand hides when its gesture is over";

    Send(COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER);
    EXPECT_TRUE(HandShown());
}

TEST_F(ColoringTutorialTest, TheSlideMovesTheHandAHundredPixelsAcrossThePageInTwoSeconds) {
    // The start is an offset: the checks below measure it from (200, 200), so the slide runs from
    // (150, 220) to (250, 220).
    controller->canvasPointerStartPos = {-50, 20, 0};
    Send(COLORING_TUTORIAL_EVENTS::CANVAS_ANIMATION);
    EXPECT_TRUE(HandShown()) << "a slide starts at once, even as the first gesture";
    const engine::Vector2 start = Hand();
    // Its first step is taken in the call, with the last frame's time.
    EXPECT_NEAR(start.x, 150 + 100.0f / 120, 0.01f);
    EXPECT_EQ(start.y, 220);
    // 100 pixels over 120 frames are about 0.83 a frame. With the step taken in the call, the hand
    // is 61 steps along after these 60 frames, at about 200.83. Another 60 would overshoot, and
    // the hand stops at 250.
    Seconds(1);
    EXPECT_NEAR(Hand().x, 200 + 100.0f / 120, 0.01f);
    EXPECT_TRUE(HandShown());
    Seconds(1);
    EXPECT_EQ(Hand(), (engine::Vector2{250, 220}));
    EXPECT_FALSE(HandShown());
}

TEST_F(ColoringTutorialTest, RemindersRepeatTheStepsVoiceAndHandUntilTheChildChooses) {
    AudioTestSupport audio;
    AudioTestSupport::OpenDevice();
    const std::shared_ptr<engine::AudioClip> instrument =
        engine::AudioClip::Load(audio.WriteWav("instrument", 30));
    const std::shared_ptr<engine::AudioClip> slide =
        engine::AudioClip::Load(audio.WriteWav("slide", 30));
    ASSERT_TRUE(instrument && slide);
    auto* player = engine::GameObject::Create("Audio")->AddComponent<AudioScript>();
    auto* voicesObject = engine::GameObject::Create("Voices");
    // Kept inactive until the English entry is in the list, so the storage does not start without
    // it.
    voicesObject->SetActive(false);
    VoiceOverStorageData english;
    english.localizationCode = "en";
    english.voicePetColoringInstrument = instrument;
    english.voicePetColoringSlide = slide;
    voicesObject->AddComponent<VoiceOverStorage>()->voiceActings.push_back(english);
    voicesObject->SetActive(true);
    const auto voice = [player] {
        engine::AudioSource* source = player->voiceSource();
        return source && source->isPlaying() ? source->clip() : nullptr;
    };

    Send(COLORING_TUTORIAL_EVENTS::INSTRUMENT_AUDIO);
    EXPECT_EQ(voice(), instrument);
    Send(COLORING_TUTORIAL_EVENTS::RUN_INSTRUMENTS_IDLE_TIMER);
    // Silenced so that a voice heard later can only come from a reminder.
    player->StopVoiceMusicIfPlays();
    Seconds(5);
    EXPECT_FALSE(HandShown()) << "the first gesture still waits its second";
    // The reminder comes at five seconds and the first gesture waits one more; this wait ends at
    // 6.05. The next two end at 9.95 and 10.05 seconds, on either side of the ten at which the
    // voice returns.
    Seconds(1.05f);
    EXPECT_TRUE(HandShown());
    Seconds(3.9f);
    EXPECT_EQ(voice(), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(voice(), instrument) << "ten seconds after the reminders began";
    EXPECT_TRUE(HandShown()) << "the second reminder gesture starts at once";

    // Chosen: the instrument's reminders end.
    ChooseInstrument();
    player->StopVoiceMusicIfPlays();
    // Longer than the ten seconds a voice reminder takes, so one still running would have come
    // due.
    Seconds(11);
    EXPECT_EQ(voice(), nullptr);
    EXPECT_FALSE(HandShown());

    // The last step's stroke silences the voice.
    ASSERT_EQ(TutorialContext::GetTutorialStepID(), 7);
    ChooseColor();
    Seconds(1.1f);
    ASSERT_EQ(TutorialContext::GetTutorialStepID(), 8);
    Send(COLORING_TUTORIAL_EVENTS::CANVAS_AUIDO);
    EXPECT_EQ(voice(), slide);
    // No frame runs before the next check, so the stroke itself has to stop the voice, not the
    // step that passes a second later.
    EndStroke();
    EXPECT_EQ(voice(), nullptr);
}

TEST_F(ColoringTutorialTest, WithoutHandOrVoicesThePromptsAreLoggedAndTheStepsStillPass) {
    stage->GetComponent<ColoringTutorialAnimationController>()->pointerArma = nullptr;
    // The hand is gone at once, so handObject, Hand() and HandShown() must not be used after this.
    // The stage has not had a frame yet, so it starts without a hand.
    handObject->DestroyNow();
    Frames(1);
    EXPECT_TRUE(log.CountContaining(engine::LogType::WARNING, "has no hand"));
    for (COLORING_TUTORIAL_EVENTS prompt :
         {COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER, COLORING_TUTORIAL_EVENTS::INSTRUMENT_AUDIO,
          COLORING_TUTORIAL_EVENTS::RUN_INSTRUMENTS_IDLE_TIMER,
          COLORING_TUTORIAL_EVENTS::COLOR_POINTER, COLORING_TUTORIAL_EVENTS::CANVAS_ANIMATION}) {
        Send(prompt);
    }
    EXPECT_TRUE(log.CountContaining(engine::LogType::WARNING, "no instrument voice"));
    Seconds(10);
    ChooseInstrument();
    Seconds(1.1f);
    ChooseColor();
    Seconds(1.1f);
    EndStroke();
    Seconds(1.1f);
    EXPECT_EQ(passed, 3);
}

// A hand whose armature lacks the gesture is left showing, so the child still sees where to
// tap; the gap is logged.
TEST_F(ColoringTutorialTest, AMissingGestureIsLoggedAndLeavesTheHandShown) {
    // Replaces the data that SetUp gave the hand with an empty list of animations.
    ASSERT_TRUE(handObject->GetComponent<engine::Armature>()->ParseData(
        R"({"name": "bare", "bones": [{"name": "finger"}], "animations": []})", "bare.json",
        nullptr));
    Send(COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER);
    // Covers the one-second wait before the first gesture.
    Seconds(1.1f);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(log.CountContaining(engine::LogType::ERROR, "has no animation animtion0"));
}

}  // namespace

}  // namespace game
