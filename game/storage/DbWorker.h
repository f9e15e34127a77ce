#pragma once
// The statistics database's own thread. Jobs run one at a time in posting order; a caller that
// needs an answer at once waits for the jobs posted before and runs its work itself while no job
// runs, so that the one connection is never used by two threads at a time. Jobs still waiting
// when the process exits are run before it ends.

#include <functional>

namespace game {

class DbWorker {
public:
    // Safe from any thread.
    static void Post(std::function<void()> job);
    // Runs work on the calling thread after every job posted before it, with no job running
    // meanwhile; inside a job or another RunNow it runs at once.
    static void RunNow(const std::function<void()>& work);
    // Waits until every job posted so far has run.
    static void Flush();
};

}  // namespace game
