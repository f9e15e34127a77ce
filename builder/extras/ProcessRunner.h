#pragma once
// Runs a program with an argument vector, never through a shell, so that texts taken from data
// files reach the program exactly as they stand.

#include <string>
#include <vector>

namespace builder {

class ProcessRunner {
public:
    // argv[0] is looked up on PATH. True when the program ran and exited with status 0; its
    // standard output goes to output when given. False with the reason (the program's exit
    // status and the end of what it wrote to standard error) otherwise.
    [[nodiscard]] static bool Run(const std::vector<std::string>& argv, std::string* output,
                                  std::string& error);
};

}  // namespace builder
