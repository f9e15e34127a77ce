#pragma once
// How a book's title is shown: its key (also the phrase name of the title text), the colour of
// the plain label, and whether the gradient-styled label shows it instead.

#include <string>

#include "engine/core/Color.h"

namespace game {

struct TitleData {
    std::string titleName;
    engine::Color titleColor = engine::Color::White();
    bool useGradient = false;
};

}  // namespace game
