/*
 * Scans the text of the game sources and holds two rules about their game/ includes: files under
 * game/net may reach four folders plus a fixed list of exceptions, and the include graph has no
 * cycle. Both tests take their files from SourcesUnder and the include lines from GameIncludesOf,
 * then shorten the paths to what they compare, a folder in one and a .h/.cpp pair in the other.
 * Nothing is preprocessed, so an include inside an inactive #if counts as well. Violations are
 * added as non-fatal failures, so a run goes on after the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GameInclude {
    // The path as written between the quotes or brackets, beginning with game/.
    std::string header;
    int line = 0;
};

// The .h and .cpp files under folder, as paths from the source folder, in a stable order.
std::vector<std::string> SourcesUnder(const std::string& folder) {
    const fs::path root = COLORBOOK_TEST_SOURCE_DIR;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
            // Relative paths with forward slashes have the same form as the include text, so the
            // two can be compared as plain strings on every platform.
            files.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<GameInclude> GameIncludesOf(const std::string& file) {
    // Group 1 is the path without its quotes. Only spaces may stand before the #, so an include
    // behind // does not match. Static, so the pattern is built once for all files.
    static const std::regex include(R"(^\s*#\s*include\s*["<](game/[^">]+)[">])");
    std::ifstream in(fs::path(COLORBOOK_TEST_SOURCE_DIR) / file);
    std::vector<GameInclude> includes;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (std::smatch match; std::regex_search(text, match, include)) {
            includes.push_back({match[1].str(), line});
        }
    }
    return includes;
}

// "game/net/ItemBuffer.h" -> "game/net/"
std::string FolderOf(const std::string& path) {
    // The first slash of the example is at 4 and the second at 8, so 9 characters are kept.
    // Without a second slash npos + 1 wraps to 0 and the result is empty: a header directly in
    // game/ belongs to no allowed folder.
    return path.substr(0, path.find('/', path.find('/') + 1) + 1);
}

// A .cpp and its .h are one node.
std::string NodeOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

TEST(IncludeRules, ServerLinkIncludesNoScreenFolder) {
    const std::set<std::string> allowed{"game/net/", "game/core/", "game/events/", "game/storage/"};
    // Wire records that the server link carries and that the screen folders owning them still
    // hold. An entry nobody needs fails as well, so that the list only shrinks.
    std::set<std::pair<std::string, std::string>> records{
        {"game/net/InfoBuffer.cpp", "game/coloring/PaletteDataView.h"},
        {"game/net/InfoBuffer.cpp", "game/content/BookInfo.h"},
        {"game/net/InfoBuffer.cpp", "game/device/OneSignalSettingsView.h"},
        {"game/net/InfoBuffer.cpp", "game/popups/PopupInfoView.h"},
        {"game/net/ItemBuffer.cpp", "game/content/SceneBundleInfo.h"},
        {"game/net/ItemBuffer.h", "game/popups/PopupView.h"},
        {"game/net/SupportBuffer.cpp", "game/support/BugReportView.h"},
        {"game/net/SupportBuffer.cpp", "game/support/ComplaintDetailView.h"},
        {"game/net/SupportBuffer.cpp", "game/support/ComplaintMessageView.h"},
    };
    for (const std::string& file : SourcesUnder("game/net")) {
        for (const GameInclude& include : GameIncludesOf(file)) {
            // The folder is asked first, so an allowed include never touches the list. A listed
            // one is erased as it is met, which leaves only the unused entries for the loop below;
            // the same include written twice in one file fails the second time.
            if (!allowed.contains(FolderOf(include.header)) &&
                records.erase({file, include.header}) == 0) {
                ADD_FAILURE() << file << ":" << include.line << " includes " << include.header;
            }
        }
    }
    for (const auto& [file, header] : records) {
        ADD_FAILURE() << file << " no longer includes " << header << ": drop it from the list";
    }
}

TEST(IncludeRules, GameHasNoIncludeCycle) {
    std::map<std::string, std::set<std::string>> includes;
    for (const std::string& file : SourcesUnder("game")) {
        for (const GameInclude& include : GameIncludesOf(file)) {
            // A .cpp that includes its own header would otherwise be an edge from a node to itself
            // and count as a cycle.
            if (NodeOf(include.header) != NodeOf(file)) {
                includes[NodeOf(file)].insert(NodeOf(include.header));
            }
        }
    }
    // Depth first; meeting a node that is still on the path closes a cycle.
    std::set<std::string> done;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        path.push_back(node);
        // The lookup adds an empty set for a node without includes. Recursion may add more entries
        // while this loop runs; that is fine because std::map keeps references to its elements
        // valid on insertion.
        for (const std::string& next : includes[node]) {
            // With a including b and b including a, the path is a, b when a comes up again, and
            // the message reads "a -> b -> a".
            if (const auto onPath = std::find(path.begin(), path.end(), next);
                onPath != path.end()) {
                std::string cycle;
                for (auto it = onPath; it != path.end(); ++it) {
                    cycle += *it + " -> ";
                }
                ADD_FAILURE() << "include cycle: " << cycle << next;
            } else if (!done.contains(next)) {
                visit(next);
            }
        }
        path.pop_back();
        // Marked only once all its includes are walked, so each node is expanded once however many
        // files include it.
        done.insert(node);
    };
    // The graph may fall into unconnected parts, so each file is tried as a starting point.
    for (const std::string& file : SourcesUnder("game")) {
        if (!done.contains(NodeOf(file))) {
            visit(NodeOf(file));
        }
    }
}

}  // namespace
