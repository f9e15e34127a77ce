/*
 * Checks the LOGIN data, a JSON array, completely before any of it reaches the link. ReadLogin
 * returns a filled LinkState or nothing; Login then either replaces the link's state and answers
 * LOGIN_SUCCESS, or leaves the state as it was and answers LOGIN_FAIL.
 */
#include "server/LoginHandler.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "protocol/LoginSuccessView.h"

namespace server {

namespace {

// Login, password, version, platform, device model, device type, install referrer.
constexpr size_t kLoginValues = 7;

std::optional<LinkState> ReadLogin(const std::string& data) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no array
    // and so fails the next check.
    const nlohmann::json values = nlohmann::json::parse(data, nullptr, false);
    if (!values.is_array() || values.size() != kLoginValues) {
        return std::nullopt;
    }
    for (size_t i = 0; i < 5; ++i) {
        if (!values[i].is_string()) {
            return std::nullopt;
        }
    }
    const nlohmann::json& deviceType = values[5];
    // get<int32_t> would convert an oversized number silently, so the range is tested in the
    // 64-bit type the parser stored: 2147483647 passes, while 2147483648 and 1.0 are refused.
    const bool typeFits =
        deviceType.is_number_unsigned()
            ? deviceType.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
            : deviceType.is_number_integer() &&
                  deviceType.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                  deviceType.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    // The last value may be null, unlike the first five, which must be strings.
    if (!typeFits || !(values[6].is_string() || values[6].is_null())) {
        return std::nullopt;
    }
    LinkState state;
    state.deviceId = values[0].get<std::string>();
    // The device identifier is the only identity a client has; an empty one names no one.
    if (state.deviceId.empty()) {
        return std::nullopt;
    }
    state.loggedIn = true;
    state.version = values[2].get<std::string>();
    state.platform = values[3].get<std::string>();
    state.deviceModel = values[4].get<std::string>();
    state.deviceType = deviceType.get<int32_t>();
    return state;
}

void Login(ServerLink& link, const protocol::ServerCommandView& command) {
    if (std::optional<LinkState> state = ReadLogin(command.data)) {
        // The whole state is replaced, so a second login on the same link overwrites the first.
        link.state() = std::move(*state);
        // The game deletes stored statistics on the answers to them only when told so here.
        link.Send(
            protocol::ServerCommandView(protocol::COMMAND_FAMILY::USER,
                                        static_cast<int32_t>(protocol::USER_COMMAND::LOGIN_SUCCESS),
                                        protocol::LoginSuccessView{true}));
        return;
    }
    engine::Log::Warning(link.name() + ": malformed login refused");
    link.Send(
        protocol::ServerCommandView(protocol::COMMAND_FAMILY::LOGIN,
                                    static_cast<int32_t>(protocol::LOGIN_COMMAND::LOGIN_FAIL)));
}

}  // namespace

void LoginHandler::Register(CommandTable& commands) {
    commands.Add(protocol::COMMAND_FAMILY::LOGIN, protocol::LOGIN_COMMAND::LOGIN, Login);
}

}  // namespace server
