// colorbook-content: builds the books' bundles, the package's art files and the server's
// content folder from content/data and the art package.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "builder/ContentArguments.h"
#include "builder/ContentBuilder.h"
#include "builder/ExtrasBuilder.h"

namespace builder {

namespace {

void PrintReport(const ContentReport& report, double seconds) {
    std::vector<int> counts;
    long long reassigned = 0;
    long long pixels = 0;
    for (const PageReport& page : report.pages) {
        std::cout << "page " << page.pageId << " (" << page.art << ") regions";
        for (int count : page.regionCounts) {
            std::cout << ' ' << count;
            counts.push_back(count);
        }
        std::cout << '\n';
        reassigned += page.reassignedPixels;
        pixels += page.pixels;
    }
    std::sort(counts.begin(), counts.end());
    if (!counts.empty()) {
        std::cout << "regions per page and class: min " << counts.front() << ", median "
                  << counts[counts.size() / 2] << ", max " << counts.back() << '\n';
    }
    std::cout << "pixels: " << pixels << ", of them " << reassigned
              << " line or speck pixels given to their nearest region\n";
    for (const BundleReport& bundle : report.bundles) {
        std::cout << "bundle " << bundle.name << ' ' << bundle.size << " bytes\n";
    }
    std::printf("books built in %.1f s\n", seconds);
}

}  // namespace

}  // namespace builder

int main(int argc, char** argv) {
    builder::BuildSettings settings;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (builder::ContentArguments::Parse(args, COLORBOOK_CONTENT_DATA_DIR, settings, error)) {
        case builder::ContentArguments::Outcome::HELP:
            std::cout << builder::ContentArguments::kUsage;
            return 0;
        case builder::ContentArguments::Outcome::FAILED:
            std::cerr << "colorbook-content: " << error << '\n'
                      << builder::ContentArguments::kUsage;
            return 2;
        case builder::ContentArguments::Outcome::BUILD:
            break;
    }

    const auto start = std::chrono::steady_clock::now();
    builder::ContentReport report;
    if (!builder::ContentBuilder::Build(settings, 0, report, error)) {
        std::cerr << "colorbook-content: " << error << '\n';
        return 1;
    }
    const auto books = std::chrono::steady_clock::now();
    builder::PrintReport(report, std::chrono::duration<double>(books - start).count());
    if (!builder::ExtrasBuilder::Build(settings, error)) {
        std::cerr << "colorbook-content: " << error << '\n';
        return 1;
    }
    std::printf("content built in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
