#pragma once
// The troubleshooting popup's content: a title and a description, which holds the log file's
// path. A long path shrinks its label's font until it fits the label.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/AbstractText.h"

namespace game {

class DebugPopup : public engine::Component {
public:
    static constexpr int kSmallestFontSize = 20;

    // Set with the template.
    engine::Ref<AbstractText> title;
    engine::Ref<AbstractText> description;

    void SetText(const std::string& titleText, const std::string& descriptionText);

private:
    void FitDescription();

    int descriptionFontSize_ = 0;
};

}  // namespace game
