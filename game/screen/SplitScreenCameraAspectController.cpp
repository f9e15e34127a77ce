#include "game/screen/SplitScreenCameraAspectController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"

namespace game {

void SplitScreenCameraAspectController::Start() {
    cam = GetComponent<engine::Camera>();
}

void SplitScreenCameraAspectController::Update() {
    const int height = engine::DeviceInfo::screenHeight();
    // A screen without height has no aspect; the camera keeps the one it had.
    if (!cam || height <= 0) {
        return;
    }
    cam->SetAspect(static_cast<float>(engine::DeviceInfo::screenWidth()) * 0.5f /
                   static_cast<float>(height));
}

}  // namespace game
