#pragma once
// Shows the game's own popups: every scene gets one hidden copy of each popup template in a
// container over its canvas, and showing a popup puts its copy at the place its priority gives.
// Lives for the whole run.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "protocol/PopupType.h"

namespace game {

class PopupManagerLight : public engine::Component {
public:
    static inline PopupManagerLight* Instance = nullptr;
    static constexpr const char* kContainerName = "PopupContainer";

    struct PopupEntry {
        protocol::PopupType type = protocol::PopupType::FOR_PARENTS;
        engine::Template popupPrefab;
    };

    // Set with the scene.
    std::vector<PopupEntry> popups;

    std::map<protocol::PopupType, engine::Ref<engine::GameObject>> popupsCache;
    engine::Ref<engine::RectTransform> popupContainer;
    bool popupsInited = false;

    // The shown copy, or null (logged) when the scene has none of that type.
    engine::GameObject* ShowPopup(protocol::PopupType type);
    engine::GameObject* ShowAgeCheckPopupWithAmplitudeEvent(const std::string& parameter);
    void SetContainerPriority(int priority);
    void ShowChildDataPopup();
    // The shown popup drawn on top, or null when none is shown.
    engine::GameObject* TopPopup() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void OnSceneLoaded();
    void OnLobbyFirstLoaded();
    void OnBackButtonPressed();
    static engine::Routine WaitAndShowChildDataPopup(engine::Ref<PopupManagerLight> self);

    int sceneLoadedListener_ = 0;
};

}  // namespace game
