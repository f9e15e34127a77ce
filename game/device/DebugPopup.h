#pragma once
// The troubleshooting popup's content: a title and a description, which holds the log file's
// path. The path is broken into lines after its slashes, so that no name is cut, and its font
// shrinks until the lines fit the label.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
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
    void FitDescription(AbstractText& label, const std::string& path);
    static std::string BreakAfterSlashes(engine::Text& text, const std::string& path, float width);

    std::string shownDescription_;
    std::string laidDescription_;
    int descriptionFontSize_ = 0;
};

}  // namespace game
