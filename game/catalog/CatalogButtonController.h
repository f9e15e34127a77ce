#pragma once
// An arrow button of the catalog: hidden from its first frame, shown while there is more than
// one book to move between.

#include "engine/core/Component.h"

namespace game {

class CatalogButtonController : public engine::Component {
protected:
    void Awake() override;
    void Start() override;

private:
    void OnShowButtons();
    void OnDisableButtons();

    // The catalog may answer before this button's first frame; its answer stands.
    bool answered_ = false;
};

}  // namespace game
