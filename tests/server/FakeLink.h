#pragma once
// A link without a socket: keeps what the server sends and whether it was closed, so protocol
// handlers can be tested directly.

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "server/ServerLink.h"

namespace server {

class FakeLink : public ServerLink {
public:
    explicit FakeLink(int id = 7) : ServerLink(id, "fake") {}

    void SendBody(std::string body) override { bodies.push_back(std::move(body)); }
    void Close() override { closed = true; }
    void Abort() override { aborted = true; }

    // What was sent, decoded.
    std::vector<protocol::ServerCommandView> Commands() const {
        std::vector<protocol::ServerCommandView> commands;
        for (const std::string& body : bodies) {
            commands.push_back(
                protocol::ServerCommandView::FromJson(engine::Base64::Decode(body).value()));
        }
        return commands;
    }

    std::vector<std::string> bodies;
    bool closed = false;
    bool aborted = false;
};

// The body of an envelope as a client sends it: Base64 of the JSON text.
inline std::string EnvelopeBody(int family, int command, const std::string& data = {}) {
    protocol::ServerCommandView view(static_cast<protocol::COMMAND_FAMILY>(family), command);
    view.data = data;
    return engine::Base64::Encode(view.ToJson());
}

}  // namespace server
