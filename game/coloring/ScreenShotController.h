#pragma once
// The screenshot button: behind the parents' age check it saves the picture into the photo
// gallery and flashes the screen. One request at a time; further taps wait for it to end.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/Gallery.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "protocol/PopupType.h"

namespace game {

class ScreenShotController : public engine::Component {
public:
    static constexpr float kFlashInSpeed = 14;
    static constexpr float kFlashOutSpeed = 10;
    static constexpr float kFlashPeak = 0.9f;
    static constexpr float kFlashFloor = 0.1f;
    static constexpr double kFlashHoldSeconds = 0.3;

    engine::Ref<engine::PaintCanvasView> textureController;
    // The flash; kept switched off between flashes.
    engine::Ref<engine::Image> screenshootAnim;
    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;
    // Shows a popup and says whether it could; set by the scene.
    std::function<bool(protocol::PopupType)> showPopup;

    bool pressed = false;
    engine::GalleryPermission currStatePerm = engine::GalleryPermission::Denied;

    void TakeScreenShot();

protected:
    void Awake() override;
    void Start() override;

private:
    bool capturing() const;
    void OnAgeCheckSuccess();
    void OnAgeCheckFail();
    void OnAgeCheckClosed();
    void AddAgeCheckListeners();
    void RemoveAgeCheckListeners();
    engine::Routine Capture();
    engine::Routine Flash();

    bool listening_ = false;
    bool popupWarned_ = false;
    engine::RoutineHandle capture_;
};

}  // namespace game
