#pragma once
// The coloring stage of the first-run tutorial: asks the child by voice and pointing hand to
// choose an instrument, then a colour, then to paint a stroke, and passes each step a second
// after the helper has rejoiced. The hand points at the screen's own instrument buttons,
// swatches and page, wherever the layout put them.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/coloring/InstrumentColorView.h"
#include "game/coloring/InstrumentTypeExtension.h"
#include "game/tutorial/ColoringTutorialAnimationController.h"

namespace game {

class ColoringTutorialController : public engine::Component {
public:
    // The scene objects the hand points at.
    static constexpr char kInstrumentsPanel[] = "InstrumentsPanel";
    static constexpr char kPalette[] = "Palette";
    static constexpr char kSwatchPrefix[] = "Swatch:";
    static constexpr char kPage[] = "PaintCanvas";
    static constexpr float kPassDelay = 1;
    // Used while the run has no tutorial driver.
    static constexpr float kDefaultHandSeconds = 5;
    static constexpr float kDefaultAudioSeconds = 10;

    engine::Ref<ColoringTutorialAnimationController> animController;
    engine::Ref<engine::RectTransform> handRT;
    // Where the slide starts, in canvas units from the middle of the page.
    engine::Vector3 canvasPointerStartPos{-40, 0, 0};
    engine::RoutineHandle audioIdleRoutine;
    engine::RoutineHandle handIdleRoutine;

    void RunInstrumentsIdleTimer();
    void RunColorIdleTimer();
    void RunCanvasIdleTimer();
    void StopIdleTimers();
    void PlayInstrumentsPointerAnimation();
    void PlayColorPointerAnimation();
    void PlayCanvasAnimation();
    void PlayInstrumentAudio();
    void PlayColorAudio();
    void PlayCanvasAudio();
    void OnToolsSelected(const INSTRUMENT_TYPE& type);
    void OnColorSelected(const InstrumentColorView& colorView);
    void OnUserEndPaint();

protected:
    void Awake() override;

private:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Gesture = void (ColoringTutorialController::*)();

    static engine::Routine AudioReminder(ColoringTutorialController* self, Clip clip);
    static engine::Routine HandReminder(ColoringTutorialController* self, Gesture gesture);
    static engine::Routine PassStep();
    static bool OnStep(int stepId);
    void PlayVoice(const Clip& clip, const char* prompt);
    void RunIdleTimers(Clip clip, Gesture gesture);
    void PlaceHand(engine::Vector2 world);

    // Which choice passes the running step: the instrument, then the colour, then a stroke.
    // It only moves forward, so a choice counts once and never out of turn.
    enum class Waiting { INSTRUMENT, COLOR, STROKE, NOTHING };
    Waiting waiting_ = Waiting::INSTRUMENT;
    // A missing voice is told once, not at every reminder.
    bool reportedNoVoice_ = false;
};

}  // namespace game
