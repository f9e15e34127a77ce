#pragma once
// The batches of one upload that are on their way to the server. A few travel at once, so that
// waiting for each answer does not slow the upload to one batch a round trip; once one of them
// is lost the upload sends nothing more, and what it has not seen delivered stays stored.

#include <cstddef>
#include <functional>
#include <memory>

namespace game {

class DeliveryWindow {
public:
    static constexpr size_t kBatchesInFlight = 4;

    DeliveryWindow();

    // Sends one batch; delivered runs once the server has it. False, with nothing sent, when no
    // link takes it or an earlier batch was lost.
    bool Send(const std::function<void()>& send, std::function<void()> delivered);
    bool Full() const;
    // No batch is waiting for its answer.
    bool Idle() const;

private:
    struct State {
        size_t inFlight = 0;
        bool lost = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace game
