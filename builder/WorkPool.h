#pragma once
// Runs numbered jobs on a few threads; each job is independent and writes only its own result.

#include <cstddef>
#include <functional>
#include <string>

namespace builder {

class WorkPool {
public:
    using Job = std::function<bool(size_t index, std::string& error)>;

    // Runs job(0) .. job(count - 1) on up to threads threads (0: one per core). After the
    // first failure no new job starts; false with the error of the lowest failed index.
    [[nodiscard]] static bool Run(size_t count, unsigned threads, const Job& job,
                                  std::string& error);
    // For jobs that mostly wait for external processes: a few more threads than cores.
    static unsigned ProcessThreads();
};

}  // namespace builder
