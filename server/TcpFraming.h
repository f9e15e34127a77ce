#pragma once
// The TCP framing of the protocol: a 3-byte big-endian body length, then the body; a length of
// 0 is a keep-alive. Reassembles bodies from whatever segments arrive, and frames bodies to send.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/ByteBudget.h"

namespace server {

class TcpFraming {
public:
    static constexpr size_t kHeaderSize = 3;
    // The most a 3-byte header can announce.
    static constexpr size_t kLargestBody = 0xffffff;

    enum class Result {
        CONSUMED,   // every byte was taken; a body may still be incomplete
        STOPPED,    // the body handler asked to stop; the rest was left unread
        TOO_LARGE,  // a header announced more than the limit; nothing after it is read
        // The body would need more memory than the budget has left; nothing after it is read.
        OVER_BUDGET,
    };
    // Called once per complete body, in arrival order; returns false to stop reading.
    using BodyHandler = std::function<bool(std::string_view body)>;

    // The budget must outlive the framing; it pays for the body buffer.
    TcpFraming(size_t maxBody, ByteBudget& budget);
    ~TcpFraming();
    TcpFraming(const TcpFraming&) = delete;
    TcpFraming& operator=(const TcpFraming&) = delete;

    // The body buffer grows with the bytes that actually arrive, so a header announcing a large
    // body costs nothing until the body comes.
    Result Feed(std::string_view bytes, const BodyHandler& onBody);
    // Drops a body still incomplete and hands its memory back; for a link that has ended.
    void Release();
    // The length of the last header read.
    size_t announced() const { return length_; }

    // Header and body, or none for a body the header cannot announce.
    static std::optional<std::string> Encode(std::string_view body);

private:
    // Makes room for needed bytes of body, paid from the budget; false when it cannot pay.
    bool Reserve(size_t needed);
    // Frees the body buffer's memory and its share of the budget.
    void FreeBody();

    size_t maxBody_;
    ByteBudget& budget_;
    unsigned char header_[kHeaderSize] = {};
    size_t headerFill_ = 0;
    size_t length_ = 0;
    bool inBody_ = false;
    bool stopped_ = false;
    // Its capacity is exactly what was reserved, which is what the budget pays for.
    std::vector<char> body_;
};

}  // namespace server
