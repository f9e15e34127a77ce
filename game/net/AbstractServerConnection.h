#pragma once
// Base of the transports. Both carry the envelope text as Base64 of its UTF-8 bytes, and report
// what happens on the link as CONNECTION_EVENT bus events, always on the main thread.

#include <optional>
#include <string>

namespace game {

class AbstractServerConnection {
public:
    virtual ~AbstractServerConnection() = default;

    virtual void CreateConnection(const std::string& ip, int port) = 0;
    // Idempotent.
    virtual void Close() = 0;
    virtual void SendBytes(std::string bytes) = 0;
    // True while what is sent goes out on a link that is up, not into a dropped queue.
    virtual bool IsOpen() const = 0;
    // The transport's class name, for the "Connected" log line.
    virtual const char* Name() const = 0;

    // Encodes the envelope text and sends it.
    void Send(const std::string& text);

    static std::string BytesFromString(const std::string& json);
    // None when the body is not Base64, or not of UTF-8 text.
    static std::optional<std::string> BytesToString(const std::string& arr);

    // A body that does not decode is logged and dropped; the link goes on.
    static void OnMessage(const std::string& bytes);
    static void OnMessageText(const std::string& text);
    static void OnError(const std::string& error);
    static void OnClosed();
    static void OnOpen();
};

}  // namespace game
