/*
 * Reads the arguments in two passes, so that options win over the config file wherever they stand.
 * The first pass checks the names and collects the values; once the file is loaded, the second
 * writes them into the config, which is then validated as a whole. A table maps an option name to
 * the function that checks its value and sets its field.
 */
#include "server/ServerCommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

namespace server {

namespace {

// The whole text must be a number: from_chars stops at the x of "80x", so that is refused, as are
// "" and "70000". out is written only on success.
bool ParsePort(const std::string& text, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > 65535) {
        return false;
    }
    out = value;
    return true;
}

using Apply = std::function<bool(const std::string&, ServerConfig&)>;

Apply Port(int ServerConfig::*field) {
    return [field](const std::string& v, ServerConfig& c) { return ParsePort(v, c.*field); };
}

Apply Text(std::string ServerConfig::*field) {
    return [field](const std::string& v, ServerConfig& c) {
        c.*field = v;
        return !v.empty();
    };
}

// Built on first use and not changed afterwards, so the pointers to its keys that Parse collects
// stay valid.
const std::map<std::string, Apply>& Overrides() {
    static const std::map<std::string, Apply> options = {
        {"--tcp-port", Port(&ServerConfig::tcpPort)},
        {"--ws-port", Port(&ServerConfig::wsPort)},
        {"--http-port", Port(&ServerConfig::httpPort)},
        {"--content-dir", Text(&ServerConfig::contentDir)},
        {"--db", Text(&ServerConfig::db)},
    };
    return options;
}

}  // namespace

bool ServerCommandLine::Parse(const std::vector<std::string>& args, ServerConfig& config,
                              bool& help, std::string& error) {
    help = false;
    std::optional<std::string> configFile;
    // Option name and value, applied once the config file has been read.
    std::vector<std::pair<const std::string*, const std::string*>> overrides;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            // The loop goes on, so an unknown option after --help is still an error.
            help = true;
            continue;
        }
        const auto option = Overrides().find(arg);
        if (option == Overrides().end() && arg != "--config") {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 == args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--db --help" names a database
        // "--help" and does not ask for help.
        const std::string& value = args[++i];
        if (option == Overrides().end()) {
            if (value.empty()) {
                error = "bad value for --config";
                return false;
            }
            configFile = value;
        } else {
            overrides.emplace_back(&option->first, &value);
        }
    }
    // Returns before the file is read or a value applied, so config is untouched.
    if (help) {
        return true;
    }
    if (configFile && !config.Load(*configFile, error)) {
        return false;
    }
    // Applied in the order given, so a repeated option ends with its last value: "--tcp-port 1
    // --tcp-port 2" gives 2.
    for (const auto& [name, value] : overrides) {
        if (!Overrides().at(*name)(*value, config)) {
            error = "bad value for " + *name + ": " + *value;
            return false;
        }
    }
    return config.Validate(error);
}

const char* ServerCommandLine::Usage() {
    return "usage: colorbook-server [--tcp-port N] [--ws-port N] [--http-port N]\n"
           "                        [--content-dir DIR] [--db FILE] [--config FILE] [--help]\n"
           "\n"
           "  --tcp-port N       port of the TCP transport (0: any free port)\n"
           "  --ws-port N        port of the WebSocket transport\n"
           "  --http-port N      port of the HTTP server (internet probe, content)\n"
           "  --content-dir DIR  folder of the content bundles\n"
           "  --db FILE          the server's database\n"
           "  --config FILE      JSON configuration; the options above override it\n"
           "  --help             this text\n";
}

}  // namespace server
