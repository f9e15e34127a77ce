/*
 * Hands texts from Post to a single worker task through the one-slot waiting_; writing_ marks that
 * the task exists, and mutex_ guards both.
 */
#include "engine/platform/LatestTextWriter.h"

#include <utility>

#include "engine/core/WorkerPool.h"

namespace engine {

LatestTextWriter::LatestTextWriter(Write write, Failed failed)
    : write_(std::move(write)), failed_(std::move(failed)) {}

void LatestTextWriter::Post(std::filesystem::path path, std::string text) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = Text{std::move(path), std::move(text)};
        if (writing_) {
            return;
        }
        writing_ = true;
    }
    WorkerPool::Run([this] { Drain(); });
}

void LatestTextWriter::Drain() {
    while (true) {
        Text next;
        {
            std::lock_guard lock(mutex_);
            if (!waiting_) {
                // Cleared under the lock that found waiting_ empty; otherwise a Post in between
                // would leave its text with no task to write it.
                writing_ = false;
                idle_.notify_all();
                return;
            }
            next = std::move(*waiting_);
            waiting_.reset();
        }
        // Runs without the lock, so a Post during the write does not wait for it.
        const std::string failure = write_(next.path, next.text);
        if (!failure.empty() && failed_) {
            failed_(failure);
        }
    }
}

void LatestTextWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_; });
}

}  // namespace engine
