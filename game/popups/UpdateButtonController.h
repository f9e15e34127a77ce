#pragma once
// The button shown when the server says this version must be updated: behind the age gate it
// opens the update address the server gave. It listens to the gate only while the gate it
// opened is up, so passing the gate for anything else never leads to the update page.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/AbstractText.h"

namespace game {

class UpdateButtonController : public engine::Component {
public:
    // Set with the scene.
    engine::Ref<AbstractText> updateButton;
    engine::Ref<AbstractText> updateDescriprion;

    std::string platformUpdateUrl;

    void OnNeedUpdate(bool needUpdate);
    void OnPlatformUpdateUrls(const std::string& url);
    void UpdateClient();
    void OnAgeCheckSucces();
    void RemoveListeners();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool listensToAgeCheck_ = false;
};

}  // namespace game
