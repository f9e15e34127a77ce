/*
 * Runs the life of one connection: Admit registers it, Begin arms the time limits, Opened starts
 * the protocol and Deliver passes received bodies on. SendBody, Close and Abort dispatch to the
 * strand, where the queue and the flags are used without a lock. Answers share one queue and go
 * out one write at a time. A close lets that queue drain, an abort closes the socket at once, and
 * Finish releases what the link holds. Bytes taken from the shared budget are given back once,
 * when their answer is written, dropped or destroyed with the link.
 */
#include "server/AsioLink.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>

#include "engine/core/Log.h"

namespace server {

namespace asio = boost::asio;

namespace {

// A peer that sends requests without reading the answers must not make the server hold them.
constexpr size_t kMostQueuedBytes = 64 * 1024 * 1024;
// How long an orderly close waits for the peer to end its side before the socket is closed.
constexpr auto kLinger = std::chrono::seconds(2);
// Keep-alives go out when nothing was written for strictly longer than the interval.
constexpr auto kPastInterval = std::chrono::milliseconds(1);

}  // namespace

// The timers are built on the strand too, so their handlers do not overlap with the link's other
// steps.
AsioLink::AsioLink(asio::any_io_executor strand, NetworkContext& context, int id,
                   std::string transport, std::string address)
    : ServerLink(id, std::move(transport)),
      strand_(strand),
      context_(context),
      address_(std::move(address)),
      silenceLimit_(std::chrono::milliseconds(context.config.silenceTimeoutMs)),
      keepAliveInterval_(std::chrono::milliseconds(context.config.keepAliveMs)),
      silence_(strand),
      idle_(strand),
      login_(strand),
      lastReceived_(Clock::now()),
      lastWrite_(Clock::now()) {}

// The handlers hold shared pointers, so none can be running now and the queue needs no strand.
AsioLink::~AsioLink() {
    // Links the io context destroys without finishing them still hold queued answers.
    for (const Outgoing& item : queue_) {
        context_.budget.Give(item.bytes.size());
    }
}

void AsioLink::Admit(const std::shared_ptr<AsioLink>& link) {
    // The registry's callback holds only a weak pointer, so being registered does not keep a link
    // alive.
    const std::weak_ptr<AsioLink> weak = link;
    const LinkRegistry& links = link->context_.links;
    const LinkRegistry::Admitted admitted =
        link->context_.links.Add(link->id(), link->address_, [weak] {
            if (const std::shared_ptr<AsioLink> alive = weak.lock()) {
                alive->Abort();
            }
        });
    switch (admitted.admission) {
        case LinkRegistry::Admission::ADDED:
            if (admitted.evicted != 0) {
                engine::Log::Warning("link " + std::to_string(admitted.evicted) +
                                     " closed to make room: it waited longest to log in");
            }
            engine::Log::Info(link->name() + " opened");
            asio::dispatch(link->strand_, [link] { link->Begin(); });
            return;
        case LinkRegistry::Admission::FULL:
            engine::Log::Warning(link->name() + " refused: " + std::to_string(links.capacity()) +
                                 " links are open, the most allowed");
            break;
        case LinkRegistry::Admission::ADDRESS_FULL:
            engine::Log::Warning(link->name() + " refused: its address has " +
                                 std::to_string(link->context_.config.maxLinksPerAddress) +
                                 " connections open, the most allowed");
            break;
        case LinkRegistry::Admission::STOPPING:
            engine::Log::Info(link->name() + " refused: the server is stopping");
            break;
    }
    // A refused link was not added to the registry, so it only closes its socket here and does not
    // go through Finish.
    asio::dispatch(link->strand_, [link] { link->CloseSocket(); });
}

void AsioLink::SendBody(std::string body) {
    // On the strand already, this can run at once, so an answer sent from within OnBody is queued
    // before Deliver acts on the result.
    asio::dispatch(strand_, [self = shared_from_this(), body = std::move(body)]() mutable {
        // The login's answer may reach the peer at once; by then the link counts as logged in.
        self->NoteLogin();
        self->Queue(std::move(body));
    });
}

void AsioLink::Close() {
    asio::dispatch(strand_, [self = shared_from_this()] { self->CloseNow(); });
}

void AsioLink::Abort() {
    asio::dispatch(strand_, [self = shared_from_this()] { self->AbortNow(); });
}

void AsioLink::Begin() {
    lastReceived_ = Clock::now();
    // The handshake, if the transport has one, must end within the silence limit too.
    WatchSilence(lastReceived_ + silenceLimit_);
    // Counted from before the handshake, and not extended by received data as the silence limit
    // is.
    login_.expires_after(std::chrono::milliseconds(context_.config.loginTimeoutMs));
    login_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        // Cancelling or resetting a timer ends the old wait with an error, which is no timeout.
        if (!error) {
            self->CheckLogin();
        }
    });
    Open();
}

void AsioLink::Opened() {
    Received();
    lastWrite_ = Clock::now();
    if (!closing_) {
        context_.protocol.OnOpen(*this);
        WatchIdle(lastWrite_ + keepAliveInterval_ + kPastInterval);
    }
    // Called on a closing link too, because the read loop is what finishes it.
    ReadNext();
}

bool AsioLink::Deliver(std::string_view body) {
    if (closing_) {
        return false;
    }
    // A false result asks for an orderly close, so answers queued by the call still go out.
    if (!context_.protocol.OnBody(*this, body)) {
        CloseNow();
    }
    // Covers a login that sent no answer through SendBody.
    NoteLogin();
    return !closing_;
}

void AsioLink::NoteLogin() {
    if (!loggedIn_ && state().loggedIn) {
        loggedIn_ = true;
        login_.cancel();
        context_.links.SetPending(id(), false);
    }
}

void AsioLink::Fail(std::string_view reason) {
    engine::Log::Warning(name() + ": " + std::string(reason) + ", closing the link");
    CloseNow();
}

// Several paths may lead here, but the work is done once. Cancelling the timers also lets go of
// the shared pointers in their handlers, which would otherwise keep the link alive until expiry.
void AsioLink::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    closing_ = true;
    shuttingDown_ = true;
    silence_.cancel();
    idle_.cancel();
    login_.cancel();
    CloseSocket();
    DropQueue();
    context_.links.Remove(id());
    engine::Log::Info(name() + " closed");
}

void AsioLink::Queue(std::string body) {
    if (closing_) {
        return;
    }
    std::optional<std::string> framed = Frame(std::move(body));
    if (!framed) {
        engine::Log::Error(name() + ": an answer too large for the transport was dropped");
        return;
    }
    // With 60 MiB waiting, an answer of 4 MiB still fits and one byte more does not. Both limits
    // are tested before queuedBytes_ grows, so it counts only what is in the queue.
    if (queuedBytes_ + framed->size() > kMostQueuedBytes) {
        engine::Log::Warning(name() + ": the peer does not read its answers, closing the link");
        // An orderly close would wait for the queue to drain, which this peer is holding up.
        AbortNow();
        return;
    }
    if (!context_.budget.Take(framed->size(), queuedBytes_)) {
        engine::Log::Warning(name() +
                             ": its answers would exceed the memory budget, closing the link");
        AbortNow();
        return;
    }
    queuedBytes_ += framed->size();
    queue_.push_back({std::move(*framed), false});
    StartWrite();
}

void AsioLink::StartWrite() {
    // One write at a time keeps frames whole and in order; Written calls again for the next one.
    if (writing_ || queue_.empty() || finished_) {
        return;
    }
    writing_ = true;
    // The deque keeps the front element in place while later ones are pushed.
    Write(queue_.front(),
          [self = shared_from_this()](boost::system::error_code error) { self->Written(error); });
}

void AsioLink::Written(boost::system::error_code error) {
    // Cleared first, so that after a failure DropQueue also removes the front answer, which it
    // spares during a write.
    writing_ = false;
    if (error || finished_) {
        DropQueue();
        // The read loop sees the closed socket and finishes the link.
        AbortNow();
        return;
    }
    queuedBytes_ -= queue_.front().bytes.size();
    context_.budget.Give(queue_.front().bytes.size());
    queue_.pop_front();
    lastWrite_ = Clock::now();
    if (!queue_.empty()) {
        // The last answer of a closing link is out, so the shutdown that CloseNow put off starts
        // now.
        StartWrite();
    } else if (closing_ && !shuttingDown_) {
        BeginShutdown();
    }
}

// From here Queue refuses new answers and no keep-alive is sent, while what is already queued
// still goes out.
void AsioLink::CloseNow() {
    if (closing_) {
        return;
    }
    closing_ = true;
    idle_.cancel();
    if (!writing_ && queue_.empty()) {
        BeginShutdown();
    }
}

// Also cuts short an orderly close under way. Setting shuttingDown_ keeps Written from starting a
// shutdown on the closed socket.
void AsioLink::AbortNow() {
    if (finished_) {
        return;
    }
    closing_ = true;
    shuttingDown_ = true;
    idle_.cancel();
    CloseSocket();
}

void AsioLink::DropQueue() {
    // A write under way still uses the front element, so that one stays, and stays counted, until
    // Written or the destructor releases it.
    const size_t held = writing_ ? 1 : 0;
    while (queue_.size() > held) {
        queuedBytes_ -= queue_.back().bytes.size();
        context_.budget.Give(queue_.back().bytes.size());
        queue_.pop_back();
    }
}

void AsioLink::BeginShutdown() {
    shuttingDown_ = true;
    // Reuses the silence timer, with shuttingDown_ already set so that CheckSilence closes the
    // socket when it fires. A silence limit of 500 ms waits 500 ms, one of 30 s waits 2 s.
    WatchSilence(Clock::now() + std::min<Clock::duration>(kLinger, silenceLimit_));
    Shutdown();
}

void AsioLink::WatchSilence(Clock::time_point at) {
    silence_.expires_at(at);
    silence_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error) {
            self->CheckSilence();
        }
    });
}

void AsioLink::CheckSilence() {
    if (finished_) {
        return;
    }
    if (shuttingDown_) {
        CloseSocket();
        return;
    }
    if (Clock::now() - lastReceived_ >= silenceLimit_) {
        engine::Log::Warning(name() + ": silent for " +
                             std::to_string(context_.config.silenceTimeoutMs) +
                             " ms, closing the link");
        AbortNow();
        return;
    }
    // Received data does not move the timer; it is set again only here. With a limit of 10 s and
    // data at 7 s, the check at 10 s finds 3 s of silence and returns at 17 s.
    WatchSilence(lastReceived_ + silenceLimit_);
}

void AsioLink::CheckLogin() {
    // The timer may have expired just before it was cancelled, so the state is tested again.
    if (finished_ || loggedIn_) {
        return;
    }
    engine::Log::Warning(name() + ": not logged in within " +
                         std::to_string(context_.config.loginTimeoutMs) + " ms, closing the link");
    AbortNow();
}

void AsioLink::WatchIdle(Clock::time_point at) {
    idle_.expires_at(at);
    idle_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error) {
            self->CheckIdle();
        }
    });
}

void AsioLink::CheckIdle() {
    if (closing_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // Waiting answers will reach the peer themselves, so no keep-alive is added behind them.
    if (writing_ || !queue_.empty()) {
        WatchIdle(now + keepAliveInterval_ + kPastInterval);
        return;
    }
    if (now - lastWrite_ > keepAliveInterval_) {
        // Goes through the queue so that it cannot land inside an answer; having no bytes, it
        // takes nothing from the budget.
        queue_.push_back({{}, true});
        StartWrite();
        WatchIdle(now + keepAliveInterval_ + kPastInterval);
        return;
    }
    // Something was written since the timer was set: with an interval of 1000 ms and a write 400
    // ms ago, the next check comes in 601 ms.
    WatchIdle(lastWrite_ + keepAliveInterval_ + kPastInterval);
}

}  // namespace server
