#include "server/TcpFraming.h"

#include <algorithm>

namespace server {

namespace {

// Enough for every ordinary command without reserving what a header merely claims.
constexpr size_t kInitialReserve = 64 * 1024;

}  // namespace

TcpFraming::TcpFraming(size_t maxBody) : maxBody_(std::min(maxBody, kLargestBody)) {}

TcpFraming::Result TcpFraming::Feed(std::string_view bytes, const BodyHandler& onBody) {
    if (tooLarge_) {
        return Result::TOO_LARGE;
    }
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (!inBody_) {
            header_[headerFill_++] = static_cast<unsigned char>(bytes[pos++]);
            if (headerFill_ < kHeaderSize) {
                continue;
            }
            headerFill_ = 0;
            length_ = size_t{header_[0]} << 16 | size_t{header_[1]} << 8 | size_t{header_[2]};
            if (length_ == 0) {
                continue;
            }
            if (length_ > maxBody_) {
                tooLarge_ = true;
                return Result::TOO_LARGE;
            }
            inBody_ = true;
            body_.clear();
            continue;
        }
        const size_t take = std::min(length_ - body_.size(), bytes.size() - pos);
        std::string_view complete;
        if (body_.empty() && take == length_) {
            // The whole body is in this segment: hand it over without copying.
            complete = bytes.substr(pos, take);
        } else {
            if (body_.empty()) {
                body_.reserve(std::min(length_, kInitialReserve));
            }
            body_.append(bytes.substr(pos, take));
            if (body_.size() == length_) {
                complete = body_;
            }
        }
        pos += take;
        if (complete.size() == length_) {
            inBody_ = false;
            const bool more = onBody(complete);
            body_.clear();
            if (body_.capacity() > kInitialReserve) {
                // A large body should not keep its memory for the rest of the link's life.
                body_.shrink_to_fit();
            }
            if (!more) {
                return Result::STOPPED;
            }
        }
    }
    return Result::CONSUMED;
}

std::optional<std::string> TcpFraming::Encode(std::string_view body) {
    if (body.size() > kLargestBody) {
        return std::nullopt;
    }
    std::string frame;
    frame.reserve(kHeaderSize + body.size());
    frame += static_cast<char>(body.size() >> 16 & 0xff);
    frame += static_cast<char>(body.size() >> 8 & 0xff);
    frame += static_cast<char>(body.size() & 0xff);
    frame.append(body);
    return frame;
}

}  // namespace server
