#pragma once
// The popups' priorities: the scene's defaults, replaced type by type by the server's answers
// to POPUP_INFO, which is asked after every login.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/popups/PopupInfo.h"
#include "protocol/PopupInfoView.h"

namespace game {

class PopupsInfoStorage : public engine::Component {
public:
    static inline PopupsInfoStorage* Instance = nullptr;
    static constexpr int32_t kDefaultPriority = 10;

    // Set with the scene: each type at most once.
    std::vector<PopupInfo> popupsInfoList;
    std::map<protocol::PopupType, PopupInfo> popupsInfosCache;

    int32_t GetPopupPriority(protocol::PopupType type) const;
    void OnPopupInfoRecived(const std::optional<std::vector<protocol::PopupInfoView>>& list);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLoginSuccess();
};

}  // namespace game
