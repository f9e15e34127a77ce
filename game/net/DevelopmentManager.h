#pragma once
// Keeps the server's development switches that the game asks for after every login: turns the
// version answer into an update event, keeps the child-data popup switch and applies the
// server's localization once a run.

#include <string>

#include "engine/core/Component.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

class DevelopmentManager : public engine::Component {
public:
    GAME_NESTED_ENUM(DevelopmentManager, DEVELOPMENT_EVENT, NEED_UPDATE = 6);

    static inline DevelopmentManager* Instance = nullptr;

    bool showChildDataPopup = false;

    bool NeedShowChildDataPopup() const { return showChildDataPopup; }
    // The answer arrives as DEV_COMMAND GET_PLATFORM_URLS_FOR_UPDATE.
    void GetPlatformUpdateUrls();

    void OnLoginSuccess();
    void OnCheckVersion(bool needUpdate);
    void OnShowChildDataPopup(bool value);
    void SetLocalization(const std::string& localization);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StopListeningForLocalization();

    // The localization handler is taken out by hand (after the first answer, or when the
    // component goes), not by its object: an owner would try again and warn about a key the
    // bus no longer knows.
    bool listensForLocalization_ = false;
};

template <>
struct EventCatalogue<DevelopmentManager::DEVELOPMENT_EVENT> {
    static consteval EventPayload PayloadOf(DevelopmentManager::DEVELOPMENT_EVENT e) {
        switch (e) {
            case DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE:
                return Carries<bool>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
