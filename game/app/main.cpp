/*
 * Turns the command line into launch options, answers help and version requests itself, and
 * otherwise runs the game, whose return value becomes the exit code. A parse error goes to stderr
 * with exit code 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/ApplicationInfo.h"
#include "game/app/CommandLine.h"
#include "game/app/Game.h"

int main(int argc, char** argv) {
    game::LaunchOptions options;
    std::string error;
    if (!game::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options,
                                  error)) {
        std::fprintf(stderr, "colorbook: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(game::CommandLine::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("colorbook %s\n", engine::ApplicationInfo::version().c_str());
        return 0;
    }
    return game::Game(std::move(options)).Run();
}
