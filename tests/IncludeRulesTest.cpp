/*
 * Reads the project's sources as text and fails when a file includes a header its layer may not
 * use, or when files under game/ include each other in a circle. Each test lists a folder with
 * SourcesUnder, collects the headers with IncludesOf and compares path prefixes. Paths are
 * relative to the source folder with forward slashes, the form the include lines use, so files and
 * headers compare directly. Nothing is preprocessed: an include inside an inactive #if counts too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string header;
    int line = 0;
};

// The .h and .cpp files under folder, as paths from the source folder, in a stable order.
std::vector<std::string> SourcesUnder(const std::string& folder) {
    const fs::path root = COLORBOOK_TEST_SOURCE_DIR;
    std::vector<std::string> files;
    // A missing folder throws here, so a renamed layer fails the test instead of passing with no
    // files.
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
            files.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the reports the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The header a line includes, or "" for any other line. Read by hand: std::regex draws false
// warnings from g++ 12 under the sanitizers.
std::string IncludedHeader(std::string_view text) {
    const auto skipSpaces = [&text] {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
    };
    skipSpaces();
    if (text.empty() || text.front() != '#') {
        return "";
    }
    text.remove_prefix(1);
    skipSpaces();
    constexpr std::string_view kInclude = "include";
    // substr stops at the end of a short line, so "#if" just compares unequal. "#include_next <x>"
    // gets past this test and is refused below, as '_' opens no header name.
    if (text.substr(0, kInclude.size()) != kInclude) {
        return "";
    }
    text.remove_prefix(kInclude.size());
    skipSpaces();
    if (text.empty() || (text.front() != '"' && text.front() != '<')) {
        return "";
    }
    const char close = text.front() == '"' ? '"' : '>';
    text.remove_prefix(1);
    const size_t end = text.find(close);
    return end == std::string_view::npos ? "" : std::string(text.substr(0, end));
}

// The includes of our own headers (those named from the source folder).
std::vector<Include> IncludesOf(const std::string& file) {
    // The closing slash keeps a header such as "engine_x.h" from counting as one under engine/.
    static const std::vector<std::string> ours{"engine/",  "protocol/", "game/", "server/",
                                               "builder/", "tests/",    "bench/"};
    std::ifstream in(fs::path(COLORBOOK_TEST_SOURCE_DIR) / file);
    std::vector<Include> includes;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        const std::string header = IncludedHeader(text);
        if (std::any_of(ours.begin(), ours.end(), [&](const std::string& folder) {
                // The "" of a line without an include matches no folder.
                return header.compare(0, folder.size(), folder) == 0;
            })) {
            includes.push_back({header, line});
        }
    }
    return includes;
}

// "game/net/ItemBuffer.h" -> "game/net/"
std::string FolderOf(const std::string& path) {
    // The slashes are at 4 and 8, so the first 9 characters remain. For "game/Foo.h" the second
    // find gives npos, npos + 1 wraps to 0 and the result is "".
    return path.substr(0, path.find('/', path.find('/') + 1) + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A .cpp and its .h are one node.
std::string NodeOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

TEST(IncludeRules, EachLayerIncludesOnlyTheLayersBelowIt) {
    struct Rule {
        std::string folder;
        std::vector<std::string> refused;
        // The composition root is the one place that meets what the rule keeps apart.
        std::string except;
    };
    const std::vector<Rule> rules = {
        {"engine", {"protocol/", "game/", "server/", "builder/"}, ""},
        {"protocol", {"game/", "server/", "builder/"}, ""},
        {"game", {"server/", "builder/"}, "game/app/"},
        {"server", {"game/", "builder/"}, ""},
        {"builder", {"game/", "server/"}, ""},
    };
    for (const Rule& rule : rules) {
        for (const std::string& file : SourcesUnder(rule.folder)) {
            // An empty prefix matches any path, so without the first check a rule with no
            // exception would skip all its files.
            if (!rule.except.empty() && StartsWith(file, rule.except)) {
                continue;
            }
            for (const Include& include : IncludesOf(file)) {
                for (const std::string& refused : rule.refused) {
                    EXPECT_FALSE(StartsWith(include.header, refused))
                        << file << ":" << include.line << " includes " << include.header;
                }
            }
        }
    }
}

TEST(IncludeRules, ServerLinkIncludesNoScreenFolder) {
    // A header directly in game/ is refused as well, since FolderOf gives "" for it.
    const std::set<std::string> allowed{"game/net/", "game/core/", "game/events/", "game/storage/"};
    for (const std::string& file : SourcesUnder("game/net")) {
        for (const Include& include : IncludesOf(file)) {
            if (StartsWith(include.header, "game/")) {
                EXPECT_TRUE(allowed.contains(FolderOf(include.header)))
                    << file << ":" << include.line << " includes " << include.header;
            }
        }
    }
}

TEST(IncludeRules, GameHasNoIncludeCycle) {
    std::map<std::string, std::set<std::string>> includes;
    for (const std::string& file : SourcesUnder("game")) {
        for (const Include& include : IncludesOf(file)) {
            // A .cpp that includes its own header would otherwise be a cycle of one. Merging the
            // pair also makes A.cpp -> B.h with B.cpp -> A.h a cycle, though it would compile.
            if (StartsWith(include.header, "game/") && NodeOf(include.header) != NodeOf(file)) {
                includes[NodeOf(file)].insert(NodeOf(include.header));
            }
        }
    }
    // Depth first; meeting a node that is still on the path closes a cycle.
    std::set<std::string> done;
    // The nodes from the starting file down to the one being visited, in order.
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        path.push_back(node);
        // A node without includes gets an empty set here; inserting into a std::map leaves the
        // sets that outer calls are looping over in place.
        for (const std::string& next : includes[node]) {
            if (const auto onPath = std::find(path.begin(), path.end(), next);
                onPath != path.end()) {
                std::string cycle;
                // With a, b, c on the path and c including b, this reports "b -> c -> b".
                for (auto it = onPath; it != path.end(); ++it) {
                    cycle += *it + " -> ";
                }
                ADD_FAILURE() << "include cycle: " << cycle << next;
            } else if (!done.contains(next)) {
                visit(next);
            }
        }
        path.pop_back();
        // Marked only after its includes were walked, so later visits can skip the node without
        // missing a cycle through it.
        done.insert(node);
    };
    // The graph may fall into separate pieces, so each file not yet reached starts a walk of its
    // own.
    for (const std::string& file : SourcesUnder("game")) {
        if (!done.contains(NodeOf(file))) {
            visit(NodeOf(file));
        }
    }
}

}  // namespace
