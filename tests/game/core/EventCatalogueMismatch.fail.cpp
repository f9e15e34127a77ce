// Built by tests/game/core/check_event_catalogue.sh, not by the test binary: with AGREE every
// call carries its event's catalogued payload and the file builds; each other case differs in
// one call, which must stop the build.

#include <optional>
#include <string>
#include <vector>

#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/AbstractBuffer.h"
#include "game/net/BufferExtension.h"

namespace game {

void Calls(AbstractBuffer& buffer) {
#if defined(AGREE)
    Messenger<std::string>::Broadcast(CONNECTION_EVENT::SEND_MESSAGE, "text");
    Messenger<std::optional<std::vector<std::string>>>::AddListener(
        protocol::ITEM_COMMAND::ASSET_BUNDLES,
        [](const std::optional<std::vector<std::string>>&) {});
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::ASSET_BUNDLES, std::vector<std::string>>(
        buffer);
    Messenger<int>::Broadcast("any text key", 1);
    Messenger<std::string>::Broadcast(ANIMATION_EVENT::HIDE, "animals");
    Messenger<AnimatorList>::Broadcast(ANIMATION_EVENT::HIDE, AnimatorList{});
#elif defined(NEITHER_OF_TWO)
    Messenger<int>::Broadcast(ANIMATION_EVENT::HIDE, 1);
#elif defined(SENDER)
    Messenger<int>::Broadcast(CONNECTION_EVENT::SEND_MESSAGE, 1);
#elif defined(LISTENER)
    Messenger<std::vector<std::string>>::AddListener(protocol::ITEM_COMMAND::ASSET_BUNDLES,
                                                     [](const std::vector<std::string>&) {});
#elif defined(BUFFER)
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::ASSET_BUNDLES, std::string>(buffer);
#elif defined(SENT_ONLY)
    Messenger<>::Broadcast(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS);
#endif
}

}  // namespace game
