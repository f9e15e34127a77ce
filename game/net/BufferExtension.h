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
#include "game/net/AbstractBuffer.h"
#include "game/net/ConnectionEvent.h"
#include "game/net/JsonHelper.h"
#include "game/net/ServerCommandView.h"

class BufferExtension {
public:
    template <ReflectedEnum C>
    static void Send(COMMAND_FAMILY commandFamily, C command) {
        Transmit(ServerCommandView(commandFamily, static_cast<int32_t>(command)),
                 EnumExtensions::GetEventKey(command));
    }
    // One payload: its JSON text is the data (a text is sent quoted).
    template <ReflectedEnum C, class T>
    static void Send(COMMAND_FAMILY commandFamily, C command, const T& data) {
        Transmit(ServerCommandView(commandFamily, static_cast<int32_t>(command), data),
                 EnumExtensions::GetEventKey(command));
    }
    // Several arguments: the data is the JSON array of them, in order.
    template <ReflectedEnum C, class A, class B, class... Rest>
    static void Send(COMMAND_FAMILY commandFamily, C command, const A& a, const B& b,
                     const Rest&... rest) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        (AppendTo(list, a), AppendTo(list, b), (AppendTo(list, rest), ...));
        Send(commandFamily, command, list);
    }

    template <ReflectedEnum C>
    static void AddCommand(AbstractBuffer& buffer, C command) {
        buffer.AddCommand(command, [command](const std::string& data) {
            LogEvent(EnumExtensions::GetEventKey(command), data);
            Messenger<>::Broadcast(command);
        });
    }
    template <ReflectedEnum C>
    static void AddIntCommand(AbstractBuffer& buffer, C command) {
        AddConverted<int32_t>(buffer, command, ToInt);
    }
    template <ReflectedEnum C>
    static void AddBoolCommand(AbstractBuffer& buffer, C command) {
        AddConverted<bool>(buffer, command, ToBool);
    }
    template <ReflectedEnum C>
    static void AddFloatCommand(AbstractBuffer& buffer, C command) {
        AddConverted<float>(buffer, command, ToFloat);
    }
    template <ReflectedEnum C>
    static void AddLongCommand(AbstractBuffer& buffer, C command) {
        AddConverted<int64_t>(buffer, command, ToLong);
    }
    template <ReflectedEnum C>
    static void AddStringCommand(AbstractBuffer& buffer, C command) {
        AddConverted<std::string>(buffer, command, [](const std::string& data) { return data; });
    }
    // A record or list: broadcast as std::optional<T>, absent for empty data or null.
    template <class T, ReflectedEnum C>
    static void AddCommand(AbstractBuffer& buffer, C command) {
        AddConverted<std::optional<T>>(buffer, command, JsonHelper::ToObject<T>);
    }
    // Converted by jsonAction and broadcast under messengerEvent.
    template <class T, ReflectedEnum C, ReflectedEnum E>
    static void AddCommand(AbstractBuffer& buffer, C command,
                           std::function<T(const std::string&)> jsonAction, E messengerEvent) {
        AddConverted<T>(buffer, command, std::move(jsonAction), messengerEvent);
    }
    template <class T, ReflectedEnum C>
    static void AddCommand(AbstractBuffer& buffer, C command,
                           std::function<T(const std::string&)> jsonAction) {
        AddConverted<T>(buffer, command, std::move(jsonAction), command);
    }

    // Development builds only: "<key>: <data>" at warning level.
    static void LogEvent(std::string_view key, std::string_view data);

    // Scalar conversions of received data; on failure they log and give the zero value.
    static int32_t ToInt(const std::string& data);
    static bool ToBool(const std::string& data);
    static float ToFloat(const std::string& data);
    static int64_t ToLong(const std::string& data);

private:
    static void Transmit(const ServerCommandView& view, const std::string& commandKey);

    template <class T>
    static void AppendTo(nlohmann::ordered_json& list, const T& value) {
        nlohmann::ordered_json element;
        engine::JsonMapper::Write(element, value);
        list.push_back(std::move(element));
    }

    template <class T, ReflectedEnum C, class F>
    static void AddConverted(AbstractBuffer& buffer, C command, F convert) {
        AddConverted<T>(buffer, command, std::move(convert), command);
    }
    template <class T, ReflectedEnum C, class F, ReflectedEnum E>
    static void AddConverted(AbstractBuffer& buffer, C command, F convert, E messengerEvent) {
        buffer.AddCommand(command,
                          [convert = std::move(convert), messengerEvent](const std::string& data) {
                              LogEvent(EnumExtensions::GetEventKey(messengerEvent), data);
                              T value = convert(data);
                              Messenger<T>::Broadcast(messengerEvent, value);
                          });
    }
};
