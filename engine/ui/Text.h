#pragma once
// A plain text label: one typeface, one colour, lines broken at "\n" and optionally wrapped
// at the rectangle's width.

#include <vector>

#include "engine/ui/TextGraphic.h"

namespace engine {

class Text : public TextGraphic {
protected:
    std::vector<TextRun> MakeRuns(float pixelScale) const override;
};

}  // namespace engine
