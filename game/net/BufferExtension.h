#pragma once
// Sending commands and registering buffer handlers. A send builds the envelope and broadcasts
// its text as CONNECTION_EVENT SEND_MESSAGE for the connection to transmit; a registration
// converts the received data text and re-broadcasts it on the bus under the command's key.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/AbstractBuffer.h"
#include "protocol/JsonHelper.h"
#include "protocol/ServerCommandView.h"

namespace game {

class BufferExtension {
public:
    template <protocol::ReflectedEnum C>
    static void Send(protocol::COMMAND_FAMILY commandFamily, C command) {
        Transmit(protocol::ServerCommandView(commandFamily, static_cast<int32_t>(command)),
                 EnumExtensions::GetEventKey(command));
    }
    // One payload: its JSON text is the data (a text is sent quoted).
    template <protocol::ReflectedEnum C, class T>
    static void Send(protocol::COMMAND_FAMILY commandFamily, C command, const T& data) {
        Transmit(protocol::ServerCommandView(commandFamily, static_cast<int32_t>(command), data),
                 EnumExtensions::GetEventKey(command));
    }
    // A list of stored records with the ids of their rows.
    template <protocol::ReflectedEnum C, class T>
    static void SendRows(protocol::COMMAND_FAMILY commandFamily, C command,
                         const std::vector<T>& records, const std::vector<int64_t>& rows) {
        protocol::ServerCommandView view(commandFamily, static_cast<int32_t>(command), records);
        view.rows = rows;
        Transmit(view, EnumExtensions::GetEventKey(command));
    }
    // Several arguments: the data is the JSON array of them, in order.
    template <protocol::ReflectedEnum C, class A, class B, class... Rest>
    static void Send(protocol::COMMAND_FAMILY commandFamily, C command, const A& a, const B& b,
                     const Rest&... rest) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        (AppendTo(list, a), AppendTo(list, b), (AppendTo(list, rest), ...));
        Send(commandFamily, command, list);
    }

    // The command is a template argument so that what its handler broadcasts is checked against
    // the command's catalogued payload when the buffer is compiled.
    template <auto Command>
    static void AddCommand(AbstractBuffer& buffer) {
        buffer.AddCommand(Command, [](const std::string& data) {
            LogEvent(EnumExtensions::GetEventKey(Command), data);
            Messenger<>::Broadcast(Command);
        });
    }
    template <auto Command>
    static void AddIntCommand(AbstractBuffer& buffer) {
        AddConverted<Command, Command, int32_t>(buffer, ToInt);
    }
    template <auto Command>
    static void AddBoolCommand(AbstractBuffer& buffer) {
        AddConverted<Command, Command, bool>(buffer, ToBool);
    }
    template <auto Command>
    static void AddFloatCommand(AbstractBuffer& buffer) {
        AddConverted<Command, Command, float>(buffer, ToFloat);
    }
    template <auto Command>
    static void AddLongCommand(AbstractBuffer& buffer) {
        AddConverted<Command, Command, int64_t>(buffer, ToLong);
    }
    template <auto Command>
    static void AddStringCommand(AbstractBuffer& buffer) {
        AddConverted<Command, Command, std::string>(buffer,
                                                    [](const std::string& data) { return data; });
    }
    // A record or list: broadcast as std::optional<T>, absent for empty data or null.
    template <auto Command, class T>
    static void AddCommand(AbstractBuffer& buffer) {
        AddConverted<Command, Command, std::optional<T>>(buffer, protocol::JsonHelper::ToObject<T>);
    }
    // Converted by jsonAction and broadcast under MessengerEvent.
    template <auto Command, auto MessengerEvent, class T>
    static void AddCommand(AbstractBuffer& buffer,
                           std::function<T(const std::string&)> jsonAction) {
        AddConverted<Command, MessengerEvent, T>(buffer, std::move(jsonAction));
    }
    template <auto Command, class T>
    static void AddCommand(AbstractBuffer& buffer,
                           std::function<T(const std::string&)> jsonAction) {
        AddConverted<Command, Command, T>(buffer, std::move(jsonAction));
    }

    // Development builds only: "<key>: <data>" at warning level.
    static void LogEvent(std::string_view key, std::string_view data);

    // Scalar conversions of received data; on failure they log and give the zero value.
    static int32_t ToInt(const std::string& data);
    static bool ToBool(const std::string& data);
    static float ToFloat(const std::string& data);
    static int64_t ToLong(const std::string& data);

private:
    static void Transmit(const protocol::ServerCommandView& view, const std::string& commandKey);

    template <class T>
    static void AppendTo(nlohmann::ordered_json& list, const T& value) {
        nlohmann::ordered_json element;
        engine::JsonMapper::Write(element, value);
        list.push_back(std::move(element));
    }

    template <auto Command, auto MessengerEvent, class T, class F>
    static void AddConverted(AbstractBuffer& buffer, F convert) {
        static_assert(protocol::ReflectedEnum<decltype(Command)> &&
                      protocol::ReflectedEnum<decltype(MessengerEvent)>);
        buffer.AddCommand(Command, [convert = std::move(convert)](const std::string& data) {
            LogEvent(EnumExtensions::GetEventKey(MessengerEvent), data);
            T value = convert(data);
            Messenger<T>::Broadcast(MessengerEvent, value);
        });
    }
};

}  // namespace game
