// Plays a server that sends the input as it is over a real loopback link to the game's TCP
// transport and then ends the stream: the game must hear exactly the bodies of the complete
// frames that hold Base64 of UTF-8 text, in order, and then that the link closed.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/IPSocketServerConnection.h"
#include "support/RawTcpPeer.h"

namespace {

class Host : public engine::Component {};

// Long enough for a sanitizer build under load; only a reader that never closes waits this long.
constexpr auto kLimit = std::chrono::seconds(30);

std::vector<std::string> Expected(std::string_view stream) {
    std::vector<std::string> texts;
    size_t pos = 0;
    while (stream.size() - pos >= 3) {
        uint8_t header[3];
        for (size_t i = 0; i < 3; ++i) {
            header[i] = static_cast<uint8_t>(stream[pos + i]);
        }
        const size_t length = game::IPSocketServerConnection::GetDataLength(header);
        pos += 3;
        if (stream.size() - pos < length) {
            break;
        }
        if (length > 0) {
            const std::optional<std::string> text = game::AbstractServerConnection::BytesToString(
                std::string(stream.substr(pos, length)));
            if (text) {
                texts.push_back(*text);
            }
        }
        pos += length;
    }
    return texts;
}

void Run(std::span<const uint8_t> input) {
    static RawTcpPeer peer;
    const std::string stream(reinterpret_cast<const char*>(input.data()), input.size());
    game::MessengerInternal::Reset();
    std::vector<std::string> heard;
    bool closed = false;
    game::Messenger<>::AddListener(game::CONNECTION_EVENT::CONNECTION_OPEN, [] {});
    game::Messenger<>::AddListener(game::CONNECTION_EVENT::CONNECTION_CLOSED,
                                   [&closed] { closed = true; });
    std::string error;
    game::Messenger<std::string>::AddListener(
        game::CONNECTION_EVENT::CONNECTION_ERROR,
        [&error](const std::string& text) { error = error.empty() ? text : error; });
    game::Messenger<std::string>::AddListener(
        game::CONNECTION_EVENT::RECEIVE_MESSAGE,
        [&heard](const std::string& text) { heard.push_back(text); });
    {
        engine::Application app;
        Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
        game::IPSocketServerConnection link(host);
        link.CreateConnection("127.0.0.1", peer.port());
        const bool accepted = peer.Accept();
        if (accepted) {
            peer.SendRaw(stream);
            peer.ShutdownWrite();
        }
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (!closed) {
            FuzzCheck::That(std::chrono::steady_clock::now() < deadline,
                            "the transport does not report the end of the stream");
            app.Step(1.0 / 60);
            std::this_thread::yield();
        }
        if (!accepted) {
            std::fprintf(stderr, "the transport reported: %s\n", error.c_str());
            FuzzCheck::That(false, "the transport does not connect");
        }
    }
    peer.CloseLink();
    game::MessengerInternal::Reset();
    FuzzCheck::That(heard == Expected(stream), "the bodies heard differ from those sent");
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("IPSocketServerConnectionFuzz", Run);

}  // namespace
