#pragma once
// Runs independent build jobs a few at a time on worker threads: the voice-overs and sounds are
// hundreds of short external processes that would otherwise wait on each other.

#include <functional>
#include <string>
#include <vector>

class ParallelJobs {
public:
    // A job returns false with the reason when it fails.
    using Job = std::function<bool(std::string& error)>;

    // Runs every job, at most workers at once (at least one). Once a job fails no new job
    // starts; the result is false with the first failure's reason.
    [[nodiscard]] static bool RunAll(const std::vector<Job>& jobs, unsigned workers,
                                     std::string& error);
    // A few more than the cores, as the jobs mostly wait for their processes.
    static unsigned DefaultWorkers();
};
