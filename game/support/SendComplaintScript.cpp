/*
 * Checks and sends the new-request form, and runs its error label. SendComplaint tests the trimmed
 * fields first, then the connection, and only then calls addComplaint; bad input starts the
 * ShowError routine instead. OnDisable stops that routine and empties the form.
 */
#include "game/support/SendComplaintScript.h"

#include <algorithm>

#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/support/NoInternetGuard.h"
#include "game/support/SupportText.h"

namespace game {

namespace {

// Below this the label is as good as gone; the fade would otherwise creep on for seconds.
constexpr float kInvisibleAlpha = 0.01f;

std::string Trimmed(const engine::Ref<engine::InputField>& field) {
    return field ? SupportText::Trim(field->text()) : std::string();
}

}  // namespace

void SendComplaintScript::Awake() {
    if (engine::InputField* field = topicField.Get()) {
        field->SetCharacterLimit(kTopicLimit);
    }
    if (engine::InputField* field = textField.Get()) {
        field->SetCharacterLimit(kTextLimit);
    }
    SetErrorAlpha(0);
}

void SendComplaintScript::OnDisable() {
    // Stopped before the label is hidden below, or the fade could set its alpha again.
    StopRoutine(errorRoutine_);
    errorRoutine_ = {};
    for (engine::InputField* field : {topicField.Get(), textField.Get()}) {
        if (field) {
            field->SetText("");
        }
    }
    SetErrorAlpha(0);
}

bool SendComplaintScript::IsBadComplaint() const {
    return Trimmed(topicField).empty() || Trimmed(textField).empty();
}

void SendComplaintScript::SendComplaint() {
    if (IsBadComplaint()) {
        // Pressing again starts the full two seconds anew, with one routine at a time writing the
        // alpha.
        StopRoutine(errorRoutine_);
        errorRoutine_ = StartRoutine(ShowError(engine::Ref<SendComplaintScript>(this)));
        return;
    }
    if (!NoInternetGuard::ServerReachable()) {
        return;
    }
    if (addComplaint) {
        // The fields stay filled here; OnDisable empties them.
        addComplaint(Trimmed(topicField), Trimmed(textField));
    }
}

engine::Routine SendComplaintScript::ShowError(engine::Ref<SendComplaintScript> self) {
    self->SetErrorAlpha(1);
    co_await engine::WaitSeconds{kErrorShownSeconds};
    float alpha = 1;
    while (self && alpha > 0) {
        // A frame of 0.02 seconds keeps 0.9 of the alpha; the cap stops frames over 0.2 seconds
        // from turning it negative.
        alpha *= 1 - std::min(1.0f, kErrorFadeSpeed * engine::Time::deltaTime());
        if (alpha < kInvisibleAlpha) {
            alpha = 0;
        }
        self->SetErrorAlpha(alpha);
        co_await engine::NextFrame{};
    }
}

void SendComplaintScript::SetErrorAlpha(float alpha) {
    if (engine::Text* label = errorLabel.Get()) {
        engine::Color color = label->color();
        color.a = alpha;
        label->SetColor(color);
    }
}

}  // namespace game
