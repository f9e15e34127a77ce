// Plays a client on one link of the server's protocol without a socket: a sequence of bodies,
// mostly envelopes of any command with arbitrary data, through the same decoding, dispatch and
// handlers as the transports use. Every answer must be an envelope the game can read.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzCommands.h"
#include "FuzzRegistry.h"
#include "engine/platform/Base64.h"
#include "server/CommandTable.h"
#include "server/ContentCatalogue.h"
#include "server/DevHandler.h"
#include "server/FakeLink.h"
#include "server/InfoHandler.h"
#include "server/ItemHandler.h"
#include "server/LinkProtocol.h"
#include "server/LoginHandler.h"
#include "server/ServerConfig.h"
#include "server/StatsStore.h"
#include "server/UsageHandler.h"
#include "server/UsageRecordCheck.h"

namespace {

constexpr char kCatalogue[] = R"({"books": [
    {"bookName": "music", "pages": ["0_music", "1_music"],
     "bundles": [{"name": "music.16x9", "version": 3, "size": 2048}]}]})";

// The received statistics pile up in the in-memory database; a fresh one now and then keeps
// a long run's memory flat.
constexpr int kInputsPerStore = 4096;
// The command byte that sends the data as the body itself, not wrapped in an envelope.
constexpr uint8_t kRawBody = 0xff;

class Server {
public:
    Server() : catalogue_(server::ContentCatalogue::Parse(kCatalogue, "fuzz")) {
        server::LoginHandler::Register(commands_);
        server::DevHandler::Register(commands_, config_);
        server::UsageHandler::Register(commands_, store_, check_);
        server::InfoHandler::Register(commands_, config_, catalogue_);
        server::ItemHandler::Register(commands_, config_, catalogue_, [] { return 7102; });
    }

    const server::LinkProtocol& protocol() {
        if (inputs_++ % kInputsPerStore == 0) {
            store_.Close();
            std::string error;
            FuzzCheck::That(store_.Open(server::StatsStore::kInMemory, error),
                            "the statistics store does not open");
        }
        return protocol_;
    }

private:
    server::ServerConfig config_;
    const server::ContentCatalogue catalogue_;
    server::StatsStore store_;
    const server::UsageRecordCheck check_{config_.maxUsageRecords};
    server::CommandTable commands_;
    const server::LinkProtocol protocol_{commands_};
    int inputs_ = 0;
};

void CheckAnswers(const server::FakeLink& link) {
    for (const std::string& body : link.bodies) {
        const std::optional<std::string> text = engine::Base64::Decode(body);
        FuzzCheck::That(text.has_value(), "an answer is not Base64");
        try {
            protocol::ServerCommandView::FromJson(*text);
        } catch (const std::exception&) {
            FuzzCheck::That(false, "an answer is not a command envelope");
        }
    }
}

// Input: bodies, each one byte choosing the command (or kRawBody), two bytes of big-endian
// length and the data; a length beyond the input takes what is left.
void Run(std::span<const uint8_t> input) {
    static Server running;
    const server::LinkProtocol& protocol = running.protocol();
    server::FakeLink link;
    protocol.OnOpen(link);
    size_t pos = 0;
    while (pos + 3 <= input.size() && !link.closed) {
        const uint8_t choice = input[pos];
        const size_t length =
            std::min(size_t{input[pos + 1]} << 8 | input[pos + 2], input.size() - pos - 3);
        const std::string data(reinterpret_cast<const char*>(input.data() + pos + 3), length);
        pos += 3 + length;
        std::string body;
        if (choice == kRawBody) {
            body = data;
        } else {
            const auto& [family, command] = FuzzCommands::Pick(choice);
            protocol::ServerCommandView view(family, command);
            view.data = data;
            body = engine::Base64::Encode(view.ToJson());
        }
        if (!protocol.OnBody(link, body)) {
            link.closed = true;
        }
    }
    CheckAnswers(link);
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("LinkProtocolFuzz", Run);

}  // namespace
