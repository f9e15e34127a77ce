/*
 * Checks how a TCP byte stream is cut into bodies, each preceded by a three-byte length, and how
 * the memory for unfinished bodies is charged to a shared budget. Feed takes segments of any size,
 * passes complete bodies to a handler and reports whether reading may go on. The tests cover cuts
 * at awkward places, a handler that stops, lengths over the limit and a budget that runs out.
 * Encode is checked on its own, against bytes written by hand.
 */
#include "server/TcpFraming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server {

namespace {

// Highest byte first: 70000 is 0x011170 and becomes 01 11 70. Building headers here keeps the
// reading tests independent of Encode.
std::string Header(size_t length) {
    return {static_cast<char>(length >> 16 & 0xff), static_cast<char>(length >> 8 & 0xff),
            static_cast<char>(length & 0xff)};
}

}  // namespace

TEST(ServerTcpFramingTest, ReassemblesBodiesHoweverTheStreamIsCut) {
    const std::string large(70000, 'x');
    // Five frames but three expected bodies, because a length of zero never reaches the handler.
    // The 70000-byte body needs the header's top byte, which lengths up to 65535 leave at zero.
    const std::string stream =
        Header(0) + Header(3) + "abc" + Header(0) + Header(large.size()) + large + Header(1) + "z";
    // Segments of 1 and 2 bytes split the headers themselves, while the last size delivers the
    // whole stream in a single call.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{7}, stream.size()}) {
        SCOPED_TRACE("segments of " + std::to_string(chunk));
        ByteBudget budget(1 << 20);
        TcpFraming framing(TcpFraming::kLargestBody, budget);
        std::vector<std::string> bodies;
        for (size_t pos = 0; pos < stream.size(); pos += chunk) {
            const auto result =
                framing.Feed(std::string_view(stream).substr(pos, chunk), [&](std::string_view b) {
                    bodies.emplace_back(b);
                    return true;
                });
            ASSERT_EQ(result, TcpFraming::Result::CONSUMED);
        }
        EXPECT_EQ(bodies, (std::vector<std::string>{"abc", large, "z"}));
        // The large body's buffer went back once it was handed on.
        EXPECT_LE(budget.used(), 64u * 1024) << budget.used();
    }
}

TEST(ServerTcpFramingTest, StopsAtTheBodyTheHandlerDeclines) {
    ByteBudget budget(1024);
    TcpFraming framing(TcpFraming::kLargestBody, budget);
    std::vector<std::string> bodies;
    // Both frames arrive in one call; returning false after "a" must keep "b" from being
    // delivered.
    const auto result = framing.Feed(Header(1) + "a" + Header(1) + "b", [&](std::string_view b) {
        bodies.emplace_back(b);
        return false;
    });
    EXPECT_EQ(result, TcpFraming::Result::STOPPED);
    EXPECT_EQ(bodies, (std::vector<std::string>{"a"}));
}

TEST(ServerTcpFramingTest, RefusesAHeaderOverTheLimitBeforeAnyBodyArrives) {
    const auto never = [](std::string_view) {
        ADD_FAILURE() << "no body expected";
        return true;
    };
    ByteBudget budget(1 << 20);
    TcpFraming limited(1024, budget);
    // The limit is inclusive: 1024 is accepted and waits for the rest of its body, while 1025 is
    // refused on the header alone.
    EXPECT_EQ(limited.Feed(Header(1024) + "part", never), TcpFraming::Result::CONSUMED);
    TcpFraming over(1024, budget);
    EXPECT_EQ(over.Feed(Header(1025), never), TcpFraming::Result::TOO_LARGE);
    EXPECT_EQ(over.announced(), 1025u);
    // The refusal is final. A small, valid header afterwards gets the same result, since the
    // refused body's bytes could no longer be told from headers.
    EXPECT_EQ(over.Feed(Header(1), never), TcpFraming::Result::TOO_LARGE);
    // The largest header the format can carry waits for its body.
    TcpFraming largest(TcpFraming::kLargestBody, budget);
    EXPECT_EQ(largest.Feed("\xff\xff\xff", never), TcpFraming::Result::CONSUMED);
}

TEST(ServerTcpFramingTest, EncodesTheLengthBigEndian) {
    EXPECT_EQ(TcpFraming::Encode(""), std::string(3, '\0'));
    const std::optional<std::string> frame = TcpFraming::Encode(std::string(65536, 'a'));
    ASSERT_TRUE(frame);
    // The explicit length is needed because the literal contains zero bytes and would otherwise
    // end after the first character.
    EXPECT_EQ(frame->substr(0, 3), std::string("\x01\x00\x00", 3));
    EXPECT_EQ(frame->size(), 65539u);
    EXPECT_EQ(TcpFraming::Encode(std::string(TcpFraming::kLargestBody + 1, 'a')), std::nullopt);
}

TEST(ServerTcpFramingTest, ABodyTheBudgetCannotPayForEndsTheReadingAndEveryByteGoesBack) {
    const auto never = [](std::string_view) {
        ADD_FAILURE() << "no body expected";
        return true;
    };
    ByteBudget budget(300 * 1024);
    {
        TcpFraming first(TcpFraming::kLargestBody, budget);
        TcpFraming second(TcpFraming::kLargestBody, budget);
        // A header alone costs nothing; the bytes that come are paid for as they come.
        EXPECT_EQ(first.Feed(Header(250 * 1024), never), TcpFraming::Result::CONSUMED);
        EXPECT_EQ(budget.used(), 0u);
        EXPECT_EQ(first.Feed(std::string(200 * 1024, 'a'), never), TcpFraming::Result::CONSUMED);
        const size_t paid = budget.used();
        EXPECT_GE(paid, 200u * 1024);
        EXPECT_LE(paid, 250u * 1024);

        // The first framing holds at least 200 of the 300 KiB, so 150 more cannot fit. The second
        // must give back whatever it had taken, which the comparison with paid confirms.
        EXPECT_EQ(second.Feed(Header(200 * 1024) + std::string(150 * 1024, 'b'), never),
                  TcpFraming::Result::OVER_BUDGET);
        EXPECT_EQ(second.Feed(Header(1) + "c", never), TcpFraming::Result::OVER_BUDGET);
        EXPECT_EQ(budget.used(), paid);

        // Release also forgets the half-read body: the next bytes are read as a new header, not as
        // the remaining 50 KiB.
        first.Release();
        EXPECT_EQ(budget.used(), 0u);
        EXPECT_EQ(first.Feed(Header(200 * 1024) + std::string(100 * 1024, 'd'), never),
                  TcpFraming::Result::CONSUMED);
        EXPECT_GT(budget.used(), 0u);
    }
    // The first framing was destroyed with its body unfinished, so the destructor must return what
    // it still held.
    EXPECT_EQ(budget.used(), 0u);
}

}  // namespace server
