#pragma once
// A text label over the engine's plain text component.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/AbstractText.h"

namespace game {

class TextWrapper : public AbstractText {
public:
    // Looked up on the same object on first use when not set.
    mutable engine::Ref<engine::Text> Script;

    std::string text() const override;
    void SetText(const std::string& value) override;
    engine::Color color() const override;
    void SetColor(engine::Color color) override;

private:
    engine::Text* Target() const;
};

}  // namespace game
