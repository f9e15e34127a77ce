/*
 * Holds the stacking priority of each popup type, which PopupManagerLight reads whenever it shows
 * a popup. Awake fills the map from the scene's list, so lookups work before any login. Each login
 * then requests the server's list, and its answer overwrites or adds single types while the others
 * keep their values.
 */
#include "game/popups/PopupsInfoStorage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/net/InfoBuffer.h"

namespace game {

void PopupsInfoStorage::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    for (const PopupInfo& info : popupsInfoList) {
        // emplace keeps an entry that is already there, so the first of two equal types would win.
        popupsInfosCache.emplace(info.type, info);
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void PopupsInfoStorage::Start() {
    if (Instance != this) {
        return;
    }
    using Infos = std::optional<std::vector<protocol::PopupInfoView>>;
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                             Messenger<>::Handler::Bind(this, &PopupsInfoStorage::OnLoginSuccess),
                             gameObject());
    Messenger<Infos>::AddListener(
        protocol::INFO_COMMAND::POPUP_INFO,
        Messenger<Infos>::Handler::Bind(this, &PopupsInfoStorage::OnPopupInfoRecived),
        gameObject());
}

void PopupsInfoStorage::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PopupsInfoStorage::OnLoginSuccess() {
    InfoBuffer::GetPopupsInfos();
}

int32_t PopupsInfoStorage::GetPopupPriority(protocol::PopupType type) const {
    const auto found = popupsInfosCache.find(type);
    return found == popupsInfosCache.end() ? kDefaultPriority : found->second.priority;
}

void PopupsInfoStorage::OnPopupInfoRecived(
    const std::optional<std::vector<protocol::PopupInfoView>>& list) {
    // An answer without a list leaves the present priorities as they are.
    if (!list) {
        return;
    }
    for (const protocol::PopupInfoView& view : *list) {
        // An enum value read from data can hold a number that no enumerator has. Only that entry
        // is skipped; the rest of the list still counts.
        if (!GameEnumInfo(view.type).NameOf(static_cast<int32_t>(view.type))) {
            engine::Log::Warning("POPUP_INFO names an unknown popup type " +
                                 std::to_string(static_cast<int32_t>(view.type)) +
                                 "; its priority is ignored");
            continue;
        }
        popupsInfosCache[view.type] = PopupInfo{view.type, view.priority};
    }
}

}  // namespace game
