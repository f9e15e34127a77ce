/*
 * Turns the bones container a step each frame by the frame's time and writes progress into the
 * label. The two work independently, and each is skipped if its reference is not set.
 */
#include "game/scenes/ProgressBarScriptCircle.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/core/RotationUtil.h"

namespace game {

void ProgressBarScriptCircle::Awake() {
    if (progressText) {
        progressText->SetText("0");
    }
}

void ProgressBarScriptCircle::Update() {
    if (bonesContainer) {
        RotationUtil::StepTowardsFullTurn(bonesContainer->transform(), engine::Time::deltaTime());
    }
}

void ProgressBarScriptCircle::OnProgress(float progress) {
    if (!progressText) {
        return;
    }
    // Whole hundredths, so that the label never reads "7.000001%".
    const long hundredths = std::lround(static_cast<double>(progress) * 100);
    // Values above 1 are held at "100%"; 0.07 gives 7 and reads "7%".
    progressText->SetText(hundredths >= 100 ? "100" + std::string(progressSuffix)
                                            : std::to_string(hundredths) + progressSuffix);
}

}  // namespace game
