/*
 * Cuts a byte stream into length-prefixed bodies, keeping its place between calls. Feed alternates
 * between filling header_ and collecting length_ bytes of body, and one segment may hold several
 * frames or a fraction of one. Bodies that arrive whole are passed on in place; others gather in
 * body_, whose memory Reserve pays for and FreeBody gives back.
 */
#include "server/TcpFraming.h"

#include <algorithm>

namespace server {

namespace {

// Enough for every ordinary command without reserving what a header merely claims.
constexpr size_t kInitialReserve = 64 * 1024;

}  // namespace

// A configured limit above kLargestBody has no effect, as no header can announce more.
TcpFraming::TcpFraming(size_t maxBody, ByteBudget& budget)
    : maxBody_(std::min(maxBody, kLargestBody)), budget_(budget) {}

TcpFraming::~TcpFraming() {
    FreeBody();
}

TcpFraming::Result TcpFraming::Feed(std::string_view bytes, const BodyHandler& onBody) {
    // A stop is final: later calls read nothing and repeat the result, told apart by the length_
    // kept from the offending header.
    if (stopped_) {
        return length_ > maxBody_ ? Result::TOO_LARGE : Result::OVER_BUDGET;
    }
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (!inBody_) {
            header_[headerFill_++] = static_cast<unsigned char>(bytes[pos++]);
            if (headerFill_ < kHeaderSize) {
                continue;
            }
            headerFill_ = 0;
            // Bytes 01 02 03 give 65536 + 512 + 3 = 66051.
            length_ = size_t{header_[0]} << 16 | size_t{header_[1]} << 8 | size_t{header_[2]};
            if (length_ == 0) {
                continue;
            }
            if (length_ > maxBody_) {
                stopped_ = true;
                return Result::TOO_LARGE;
            }
            inBody_ = true;
            body_.clear();
            continue;
        }
        // Never takes more than this body lacks, so a following header in the same segment is left
        // for the next round.
        const size_t take = std::min(length_ - body_.size(), bytes.size() - pos);
        std::string_view complete;
        if (body_.empty() && take == length_) {
            // The whole body is in this segment: hand it over without copying.
            complete = bytes.substr(pos, take);
        } else {
            if (!Reserve(body_.size() + take)) {
                stopped_ = true;
                FreeBody();
                return Result::OVER_BUDGET;
            }
            body_.insert(body_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                         bytes.begin() + static_cast<std::ptrdiff_t>(pos + take));
            if (body_.size() == length_) {
                complete = {body_.data(), body_.size()};
            }
        }
        pos += take;
        // length_ is not 0 here, so an unset view can't pass for a complete body. The view is
        // valid only during the call: the buffer is cleared right after.
        if (complete.size() == length_) {
            inBody_ = false;
            const bool more = onBody(complete);
            body_.clear();
            if (body_.capacity() > kInitialReserve) {
                // A large body should not keep its memory for the rest of the link's life.
                FreeBody();
            }
            if (!more) {
                return Result::STOPPED;
            }
        }
    }
    return Result::CONSUMED;
}

void TcpFraming::Release() {
    inBody_ = false;
    FreeBody();
}

bool TcpFraming::Reserve(size_t needed) {
    const size_t capacity = body_.capacity();
    if (needed <= capacity) {
        return true;
    }
    // Doubling keeps the copies few; the announced length bounds it.
    const size_t wanted = std::min(length_, std::max({needed, 2 * capacity, kInitialReserve}));
    if (!budget_.Take(wanted - capacity, capacity)) {
        return false;
    }
    body_.reserve(wanted);
    return true;
}

void TcpFraming::FreeBody() {
    // The capacity must be read before the swap, which leaves it at 0; a second call therefore
    // gives back nothing.
    budget_.Give(body_.capacity());
    std::vector<char>().swap(body_);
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
