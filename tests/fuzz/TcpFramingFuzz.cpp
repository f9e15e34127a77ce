// Feeds the server's frame reader a byte stream cut into segments, and compares the bodies it
// hands over with a plain reading of the same stream.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "server/ByteBudget.h"
#include "server/TcpFraming.h"

namespace {

struct Reading {
    std::vector<std::string> bodies;
    server::TcpFraming::Result result = server::TcpFraming::Result::CONSUMED;
};

// The stream read in one piece: headers and bodies in turn, up to the first header announcing
// more than the limit, or the body after which the handler stops.
Reading Expected(std::string_view stream, size_t maxBody, size_t stopAfter) {
    Reading reading;
    size_t pos = 0;
    while (stream.size() - pos >= server::TcpFraming::kHeaderSize) {
        const auto byte = [&](size_t i) { return size_t{static_cast<unsigned char>(stream[i])}; };
        const size_t length = byte(pos) << 16 | byte(pos + 1) << 8 | byte(pos + 2);
        pos += server::TcpFraming::kHeaderSize;
        if (length == 0) {
            continue;
        }
        if (length > maxBody) {
            reading.result = server::TcpFraming::Result::TOO_LARGE;
            return reading;
        }
        if (stream.size() - pos < length) {
            return reading;
        }
        reading.bodies.emplace_back(stream.substr(pos, length));
        pos += length;
        if (reading.bodies.size() == stopAfter) {
            reading.result = server::TcpFraming::Result::STOPPED;
            return reading;
        }
    }
    return reading;
}

// Input: two bytes of body limit, one of segment length (0: the whole stream at once), one of
// the body count after which the handler stops (0: never), then the stream.
void Run(std::span<const uint8_t> input) {
    if (input.size() < 4) {
        return;
    }
    const size_t maxBody = size_t{input[0]} << 8 | input[1];
    const size_t segment = input[2];
    const size_t stopAfter = input[3];
    const std::string_view stream(reinterpret_cast<const char*>(input.data() + 4),
                                  input.size() - 4);

    // Roomy enough that the framing's own limit, not the budget, is what the input meets.
    server::ByteBudget budget(size_t{1} << 20);
    server::TcpFraming framing(maxBody, budget);
    Reading got;
    for (size_t pos = 0; pos < stream.size();) {
        const size_t take = segment == 0 ? stream.size() : std::min(segment, stream.size() - pos);
        got.result = framing.Feed(stream.substr(pos, take), [&](std::string_view body) {
            got.bodies.emplace_back(body);
            return got.bodies.size() != stopAfter;
        });
        pos += take;
        if (got.result != server::TcpFraming::Result::CONSUMED) {
            break;
        }
    }
    const Reading expected = Expected(stream, maxBody, stopAfter);
    FuzzCheck::That(got.bodies == expected.bodies, "the bodies differ from the plain reading");
    FuzzCheck::That(got.result == expected.result, "the result differs from the plain reading");
    if (got.result == server::TcpFraming::Result::TOO_LARGE) {
        FuzzCheck::That(framing.Feed(std::string_view("\x00\x00\x01x", 4),
                                     [](std::string_view) { return true; }) ==
                            server::TcpFraming::Result::TOO_LARGE,
                        "a reader past a too large header reads on");
    }
    for (const std::string& body : got.bodies) {
        const std::optional<std::string> frame = server::TcpFraming::Encode(body);
        FuzzCheck::That(frame && frame->size() == body.size() + server::TcpFraming::kHeaderSize &&
                            frame->substr(server::TcpFraming::kHeaderSize) == body,
                        "a received body does not frame back");
    }
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("TcpFramingFuzz", Run);

}  // namespace
