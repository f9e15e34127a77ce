#pragma once
// Undoes the stretch of the element a UIScaler stretched, on an element inside it, so that
// the inner element keeps its own proportions.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace game {

class UIReverseScaler : public engine::Component {
public:
    // The last stretch broadcast, for counter-scalers made after it.
    static inline std::optional<engine::Vector2> scale;

    // A stretch with a zero component is ignored: it has no inverse.
    void Scale(const engine::Vector2& stretch);

protected:
    void Awake() override;
};

}  // namespace game
