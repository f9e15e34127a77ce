#pragma once
// A text label over the engine's rich-text component, for labels with inline styling.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "game/ui/AbstractText.h"

namespace game {

class RichTextWrapper : public AbstractText {
public:
    // Looked up on the same object on first use when not set.
    mutable engine::Ref<engine::RichText> Script;

    std::string text() const override;
    void SetText(const std::string& value) override;
    engine::Color color() const override;
    void SetColor(engine::Color color) override;

private:
    engine::RichText* Target() const;
};

}  // namespace game
