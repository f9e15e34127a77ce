#pragma once
// The receiving side of one command family: handlers of the data text per command number.
// Every handler takes the data text, so the signature checks of the event bus have nothing to
// guard here; the type system already does.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/CommandEnums.h"
#include "protocol/EnumInfo.h"

namespace game {

class AbstractBuffer {
public:
    using Handler = std::function<void(const std::string&)>;

    explicit AbstractBuffer(protocol::COMMAND_FAMILY commandFamily)
        : commandFamily(commandFamily) {}
    virtual ~AbstractBuffer() = default;
    AbstractBuffer(const AbstractBuffer&) = delete;
    AbstractBuffer& operator=(const AbstractBuffer&) = delete;

    // Calls every handler of the command, in registration order, with the data text. Throws
    // BroadcastException when the number has no handler.
    void ExecuteCommand(int32_t commandId, const std::string& json);

    template <protocol::ReflectedEnum C>
    void AddCommand(C command, Handler action) {
        AddListener(static_cast<int32_t>(command), std::move(action));
    }

    const protocol::COMMAND_FAMILY commandFamily;

protected:
    void AddListener(int32_t command, Handler action);
    void OnListenerAdding(int32_t eventType);
    void OnBroadcasting(int32_t command) const;
    std::vector<Handler> GetInvocationList(int32_t command) const;

    std::map<int32_t, std::vector<Handler>> eventTable;
};

}  // namespace game
