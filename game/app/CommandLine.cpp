/*
 * Turns the argument list into fields of LaunchOptions with the help of two tables, one for
 * options that stand alone and one for options that take the next argument as their value. Parse
 * walks the arguments from left to right and hands each match to its table entry, which writes the
 * options and, for a valued one, says whether the text was acceptable. The first refusal ends the
 * walk with a one-line error, and what earlier arguments wrote stays written. A repeated option
 * overwrites its earlier value, except for the frame requests, which add up.
 */
#include "game/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Log.h"

namespace game {

namespace {

// The whole text has to be the number: "12x" stops the conversion before the end and is refused,
// as are an empty text, a leading space or plus sign, and a value too large for an int. Both
// bounds are allowed values, and out keeps its old value on failure.
bool ParseInt(const std::string& text, int min, int max, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// Takes more than 0 and at most 10 seconds, so "0.016" and "10" pass while "0" and "10.5" fail.
// The finite check is needed because from_chars also reads "nan", which would slip through both
// range comparisons.
bool ParseSeconds(const std::string& text, double& out) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0 || value > 10) {
        return false;
    }
    out = value;
    return true;
}

// Any 32-bit unsigned value will do, 0 included; a minus sign is refused because the target is
// unsigned. The result goes into an optional so that seed 0 still differs from no seed.
bool ParseSeed(const std::string& text, std::optional<uint32_t>& out) {
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

// Accepts "local" or HOST:PORT. The split is at the last colon because an IPv6 host has colons of
// its own: "[::1]:7000" gives the host "[::1]" and the port 7000.
bool ParseServer(const std::string& text, LaunchOptions& o) {
    if (text == "local") {
        o.localServer = true;
        return true;
    }
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string host = text.substr(0, colon);
    // The brackets only mark off an IPv6 address and are dropped, leaving "::1". The host has at
    // least one character here, since a colon at position 0 was refused above, so front and back
    // are valid.
    if (host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    // "[]:7000" ends up with an empty host and is refused here, before the port is written. Port 0
    // is refused too, as it names no port to connect to.
    if (host.empty() || !ParseInt(text.substr(colon + 1), 1, 65535, o.serverPort)) {
        return false;
    }
    // Undoes an earlier "--server local" on the same command line, so the last one given counts.
    o.localServer = false;
    o.serverHost = host;
    return true;
}

// Splits at the first lower-case x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because "720x2" is not a whole number. The width may already be stored when the height is
// refused; Parse then fails as a whole.
bool ParseScreen(const std::string& text, LaunchOptions& o) {
    auto x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), 1, 16384, o.screenWidth) &&
           ParseInt(text.substr(x + 1), 1, 16384, o.screenHeight);
}

// FRAME:PATH
bool ParseFrameRequest(const std::string& text, std::vector<FrameRequest>& requests) {
    // The first colon ends the frame number, so the path may contain more of them: "30:out:1.png"
    // asks for frame 30 and the path "out:1.png". A missing path is refused.
    auto colon = text.find(':');
    FrameRequest request;
    if (colon == std::string::npos || colon + 1 == text.size() ||
        !ParseInt(text.substr(0, colon), 0, 1 << 30, request.frame)) {
        return false;
    }
    request.path = text.substr(colon + 1);
    // Requests are appended, which is what makes these options repeatable, several for the same
    // frame included.
    requests.push_back(request);
    return true;
}

using Flag = std::function<void(LaunchOptions&)>;
using Valued = std::function<bool(const std::string&, LaunchOptions&)>;

// The table is built on the first call and shared afterwards, so iterators from separate calls
// belong to the same map and can be compared, as Parse does.
const std::map<std::string, Flag>& Flags() {
    static const std::map<std::string, Flag> flags = {
        {"--headless", [](LaunchOptions& o) { o.headless = true; }},
        {"--offline", [](LaunchOptions& o) { o.offline = true; }},
        {"--dev-build", [](LaunchOptions& o) { o.devBuild = true; }},
        {"--fast", [](LaunchOptions& o) { o.fast = true; }},
        {"--stats", [](LaunchOptions& o) { o.stats = true; }},
        {"--help", [](LaunchOptions& o) { o.help = true; }},
        {"--version", [](LaunchOptions& o) { o.version = true; }},
    };
    return flags;
}

// Each handler stores what it reads and returns false for a bad value, which Parse turns into the
// error text. As with the flags, one static map serves all calls.
const std::map<std::string, Valued>& ValuedOptions() {
    // Makes a handler for a plain text option from a pointer to the field it fills. The inner
    // lambda copies that pointer, so it stays valid after this helper has gone; an empty value is
    // refused.
    auto text = [](std::string LaunchOptions::*field) {
        return [field](const std::string& v, LaunchOptions& o) {
            o.*field = v;
            return !v.empty();
        };
    };
    static const std::map<std::string, Valued> options = {
        {"--server", ParseServer},
        {"--transport",
         [](const std::string& v, LaunchOptions& o) {
             o.transport = v;
             return v == "tcp" || v == "ws";
         }},
        {"--data-dir", text(&LaunchOptions::dataDir)},
        {"--package-dir", text(&LaunchOptions::packageDir)},
        {"--probe-url", text(&LaunchOptions::probeUrl)},
        {"--screen", ParseScreen},
        {"--dpi",
         [](const std::string& v, LaunchOptions& o) { return ParseInt(v, 1, 2000, o.dpi); }},
        {"--language", text(&LaunchOptions::language)},
        {"--device-id", text(&LaunchOptions::deviceId)},
        {"--frames",
         [](const std::string& v, LaunchOptions& o) { return ParseInt(v, 0, 1 << 30, o.frames); }},
        {"--fixed-dt",
         [](const std::string& v, LaunchOptions& o) {
             // Read into a local first, so fixedDt is set only once the text has passed the range
             // check.
             double seconds = 0;
             if (!ParseSeconds(v, seconds)) {
                 return false;
             }
             o.fixedDt = seconds;
             return true;
         }},
        {"--script", text(&LaunchOptions::scriptFile)},
        {"--screenshot", [](const std::string& v,
                            LaunchOptions& o) { return ParseFrameRequest(v, o.screenshots); }},
        {"--ui-dump",
         [](const std::string& v, LaunchOptions& o) { return ParseFrameRequest(v, o.uiDumps); }},
        {"--open-page", text(&LaunchOptions::openPage)},
        {"--monkey",
         [](const std::string& v, LaunchOptions& o) { return ParseSeed(v, o.monkeySeed); }},
        {"--log-file", text(&LaunchOptions::logFile)},
        {"--log-level",
         [](const std::string& v, LaunchOptions& o) {
             // The level is parsed only to check the name. The options keep the text, and
             // Game::Run parses it again when it sets the console level.
             engine::LogType level;
             o.logLevel = v;
             return engine::Log::ParseLevel(v, level);
         }},
    };
    return options;
}

}  // namespace

// Needs only the options proper: an argument that is in neither table, such as a program name, is
// reported as unknown.
bool CommandLine::Parse(const std::vector<std::string>& args, LaunchOptions& options,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = Flags().find(arg); flag != Flags().end()) {
            flag->second(options);
            continue;
        }
        auto valued = ValuedOptions().find(arg);
        if (valued == ValuedOptions().end()) {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
        // Checked before the index moves on, so an option that comes last is reported instead of
        // reading past the end.
        if (i + 1 >= args.size()) {
            error = "option " + arg + " needs a value (see --help)";
            return false;
        }
        // Moving the index here keeps the loop from treating the value as an option. The next
        // argument is taken whatever it looks like: "--language --fast" sets the language to
        // "--fast".
        const std::string& value = args[++i];
        if (!valued->second(value, options)) {
            error = "bad value '" + value + "' for " + arg + " (see --help)";
            return false;
        }
    }
    return true;
}

// A raw string, so quotes, line breaks and the backslash in "\n" are printed just as they are
// typed here. An option added to the tables above has to be described here by hand.
const char* CommandLine::Usage() {
    return R"(usage: colorbook [options]
  --headless                 run with no window (offscreen video, dummy audio)
  --server local|HOST:PORT   the embedded local server (default) or a remote one
  --offline                  run with no server
  --transport tcp|ws         server transport (default: the start scene's)
  --data-dir DIR             persistent data folder (default $XDG_DATA_HOME/colorbook)
  --package-dir DIR          read-only package folder
  --probe-url URL            internet probe address
  --screen WxH               window size
  --dpi N                    screen density
  --language CODE            interface language
  --device-id ID             device identifier instead of the stored install id
  --dev-build                development build: diagnostic logging, version suffix
  --frames N                 stop after N frames (0: run until closed)
  --fixed-dt SECONDS         advance game time by exactly this much each frame
  --fast                     run frames back to back instead of 60 a second
  --stats                    at the end print the frames' p50/p99/max time (input to
                             picture) and the processor time used against the time run
  --script FILE              play a script: one JSON object a line, each one of
                               {"frame": N, "pointer": "down"|"move"|"up", "x": X, "y": Y}
                               {"frame": N, "key": "escape"|"backspace"|"return"|"left"|
                                   "right"|"up"|"down"|"home"|"end"|"delete"|"paste"|"copy"}
                               {"frame": N, "text": "TEXT"}   typed into the field being
                                   edited; each "\n" in it presses return
                               {"frame": N, "tap": "NAME"}   press at frame N, release at N+1,
                                   at the middle of the first visible object of that name
                               {"await": "SCENE", "seconds": S}   later frames count from the
                                   scene's first frame (default S 30)
                               {"frame": N, "ui-dump": "PATH"}
                               {"frame": N, "screenshot": "PATH"}
                             exit 2 when a tap finds no visible object, 3 when an await
                             times out
  --screenshot FRAME:PATH    write a PNG of the screen after that frame (repeatable)
  --ui-dump FRAME:PATH       write the screen's objects as JSON after that frame (repeatable)
  --open-page PAGE_ID        open a page for coloring once the books are built
  --monkey SEED              feed seeded random taps, drags, long presses, keys and text
                             (after the script, if any) until --frames or the window closes;
                             the same seed gives the same gestures
  --log-file PATH            also write the log to this file
  --log-level LEVEL          log, warning, error, exception or assert (default log)
  --help                     this text
  --version                  the version
)";
}

}  // namespace game
