#pragma once
// The new-request form: a topic and a text, sent trimmed, never empty. An empty one flashes
// the error label instead; without the connection the no-internet popup shows and the form
// keeps what was typed.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

class SendComplaintScript : public engine::Component {
public:
    static constexpr int kTopicLimit = 120;
    static constexpr int kTextLimit = 4000;
    static constexpr float kErrorShownSeconds = 2;
    static constexpr float kErrorFadeSpeed = 5;

    // Set with the popup.
    engine::Ref<engine::InputField> topicField;
    engine::Ref<engine::InputField> textField;
    engine::Ref<engine::Text> errorLabel;
    // Set by the popup: sends the trimmed topic and text.
    std::function<void(const std::string& topic, const std::string& text)> addComplaint;

    void SendComplaint();
    // True when the topic or the text is empty once trimmed.
    bool IsBadComplaint() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    static engine::Routine ShowError(engine::Ref<SendComplaintScript> self);
    void SetErrorAlpha(float alpha);

    engine::RoutineHandle errorRoutine_;
};

}  // namespace game
