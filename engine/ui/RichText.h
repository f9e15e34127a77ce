#pragma once
// A label with inline styling: <color=#RRGGBB> or <color=#RRGGBBAA>, <size=N> and <b>, each
// closed by its </...> tag and nestable. A tag that is unknown, malformed or closes nothing is
// shown as text. A vertical gradient can colour the glyphs from top to bottom.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/TextGraphic.h"

namespace engine {

class RichText : public TextGraphic {
public:
    // A stretch of text with one style; size 0 means the label's own size.
    struct Span {
        std::string text;
        std::optional<Color> color;
        int size = 0;
        bool bold = false;

        bool operator==(const Span&) const = default;
    };

    RichText();

    // Adjacent text of the same style comes out as one span.
    static std::vector<Span> Parse(std::string_view markup);

    // The typeface of <b>.
    const std::string& boldFont() const { return boldFont_; }
    void SetBoldFont(std::string path);

    void SetGradient(Color top, Color bottom);
    void ClearGradient();

protected:
    std::vector<TextRun> MakeRuns(float pixelScale) const override;
    void FinishPixels(std::vector<uint8_t>& rgba, int width, int height) const override;

private:
    std::string boldFont_;
    std::optional<std::pair<Color, Color>> gradient_;
};

}  // namespace engine
