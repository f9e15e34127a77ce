#pragma once
// The envelope of every command between the game and its server: family, command number and
// the payload as JSON text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonMapper.h"
#include "protocol/CommandEnums.h"
#include "protocol/JsonHelper.h"

namespace protocol {

struct ServerCommandView {
    COMMAND_FAMILY commandFamily = COMMAND_FAMILY::LOGIN;
    int32_t command = 0;
    std::string data;
    // The game's own row ids of the records in data, in order, when it uploads stored records;
    // a server that keeps them can tell a batch sent again from new records. Empty otherwise,
    // and then not written.
    std::vector<int64_t> rows;

    ServerCommandView() = default;
    // Without a payload the data is the empty text, never null.
    ServerCommandView(COMMAND_FAMILY commandFamily, int32_t command);
    template <typename T>
    ServerCommandView(COMMAND_FAMILY commandFamily, int32_t command, const T& payload)
        : commandFamily(commandFamily), command(command), data(JsonHelper::ToJson(payload)) {}
    template <typename T>
    ServerCommandView(COMMAND_FAMILY commandFamily, int32_t command,
                      const std::optional<T>& payload)
        : commandFamily(commandFamily),
          command(command),
          data(payload ? JsonHelper::ToJson(*payload) : std::string()) {}

    // Reads a received envelope. Anything but a JSON object with all three members of the right
    // types, or rows that are not an array of integers, throws nlohmann::ordered_json::exception;
    // extra members are ignored.
    static ServerCommandView FromJson(std::string_view text);
    std::string ToJson() const;
};

JSON_STRICT_RECORD(ServerCommandView, commandFamily, command, data);

// The envelope writes itself without building a document.
template <>
inline std::string JsonHelper::ToJson<ServerCommandView>(const ServerCommandView& view) {
    return view.ToJson();
}

}  // namespace protocol
