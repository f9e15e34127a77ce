/*
 * Converts between envelope text and its Base64 form, and turns what a transport reports into bus
 * events. Outgoing text goes through Send to the transport's own SendBytes; an incoming body goes
 * through OnMessage and, once decoded, is broadcast as RECEIVE_MESSAGE, which Connection listens
 * for.
 */
#include "game/net/AbstractServerConnection.h"

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Utf8.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"

namespace game {

void AbstractServerConnection::Send(const std::string& text) {
    SendBytes(BytesFromString(text));
}

// For example, the text {} is sent as e30=.
std::string AbstractServerConnection::BytesFromString(const std::string& json) {
    return engine::Base64::Encode(json);
}

std::optional<std::string> AbstractServerConnection::BytesToString(const std::string& arr) {
    if (!engine::Utf8::IsValid(arr)) {
        return std::nullopt;
    }
    std::optional<std::string> decoded = engine::Base64::Decode(arr);
    // Valid Base64 can still hold arbitrary bytes, so the decoded result is checked for UTF-8 as
    // well.
    if (!decoded || !engine::Utf8::IsValid(*decoded)) {
        return std::nullopt;
    }
    return decoded;
}

void AbstractServerConnection::OnMessage(const std::string& bytes) {
    std::optional<std::string> text = BytesToString(bytes);
    if (!text) {
        // Logs only the size, which keeps the contents of a bad body out of the log.
        engine::Log::Error("Received a body that is not Base64 of UTF-8 text (" +
                           std::to_string(bytes.size()) + " bytes); dropped it");
        return;
    }
    OnMessageText(*text);
}

void AbstractServerConnection::OnMessageText(const std::string& text) {
    Messenger<std::string>::Broadcast(CONNECTION_EVENT::RECEIVE_MESSAGE, text);
}

void AbstractServerConnection::OnError(const std::string& error) {
    Messenger<std::string>::Broadcast(CONNECTION_EVENT::CONNECTION_ERROR, error);
}

void AbstractServerConnection::OnClosed() {
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_CLOSED);
}

void AbstractServerConnection::OnOpen() {
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_OPEN);
}

}  // namespace game
