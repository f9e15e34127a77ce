#pragma once
// One client's link as the protocol handlers see it, whatever the transport: who it is, what it
// has told the server, and how to answer it or end it.

#include <cstdint>
#include <string>

#include "protocol/ServerCommandView.h"

namespace server {

// What the server knows of the peer. Touched only by the link's own handlers, one at a time.
struct LinkState {
    bool loggedIn = false;
    std::string deviceId;
    std::string version;
    std::string platform;
    std::string deviceModel;
    int32_t deviceType = -1;
};

class ServerLink {
public:
    ServerLink(int id, std::string transport);
    virtual ~ServerLink() = default;
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    int id() const { return id_; }
    const std::string& transport() const { return transport_; }
    // "link 3 (tcp)", the prefix of every log line about the link.
    const std::string& name() const { return name_; }
    LinkState& state() { return state_; }

    // Encodes the envelope as the transports carry it and queues it.
    void Send(const protocol::ServerCommandView& command);

    // The three below may be called from any thread.
    // Queues one body (Base64 text); dropped once the link is closing.
    virtual void SendBody(std::string body) = 0;
    // Stops reading, writes what is queued, then ends the link.
    virtual void Close() = 0;
    // Ends the link at once.
    virtual void Abort() = 0;

private:
    const int id_;
    const std::string transport_;
    const std::string name_;
    LinkState state_;
};

}  // namespace server
