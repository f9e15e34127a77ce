#pragma once
// A button whose one click action, and the caption that says what it does, can be swapped.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class Text;
}

namespace game {

class DifferentContextButton : public engine::Button {
public:
    std::function<void()> currAction;
    // The label among its children, found when the button wakes.
    engine::Ref<engine::Text> buttonText;

    // Replaces the click action; shows the caption when one is given.
    void ChangeContext(std::function<void()> action,
                       std::optional<std::string> caption = std::nullopt);

protected:
    void Awake() override;

private:
    int actionListener_ = 0;
};

}  // namespace game
