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

// Per book: regions per page and class, and how far the areas' edges lie from the lines.
void PrintBook(const std::string& book, std::vector<int> counts, const RegionMapFindings& sum) {
    // counts is a copy, so sorting it leaves the caller's list alone. After sorting, the first and
    // last entries are the minimum and maximum.
    std::sort(counts.begin(), counts.end());
    // Also covers the call made before the first page, when no book has been collected yet.
    if (counts.empty()) {
        return;
    }
    // At least 1, so that a book without edge pixels prints 0% and does not divide by zero. With
    // 2000 edge pixels and 50 of them beyond 3 px, the line shows 2.50%.
    const double edges = double(std::max(sum.edgePixels, 1LL));
    std::printf(
        "book %s: regions per page and class min %d, median %d, max %d; edge pixels "
        "beyond 3 px of a line %.2f%%, beyond 8 px %.2f%%, worst %.1f px; largest "
        "region %.0f%% of a figure at most\n",
        book.c_str(), counts.front(), counts[counts.size() / 2], counts.back(),
        100.0 * double(sum.edgeBeyond3) / edges, 100.0 * double(sum.edgeBeyond8) / edges,
        sum.worstEdgeDistance, 100.0 * sum.largestShare);
}

// Goes through the pages once and sums up per book. Pages of one book must be adjacent in the
// report, because a change of name closes the running summary.
void PrintReport(const ContentReport& report, const std::vector<std::string>& classes,
                 double seconds) {
    long long reassigned = 0;
    long long pixels = 0;
    std::string book;
    std::vector<int> counts;
    RegionMapFindings sum;
    for (const PageReport& page : report.pages) {
        if (page.book != book) {
            PrintBook(book, counts, sum);
            book = page.book;
            counts.clear();
            sum = {};
        }
        std::cout << "page " << page.pageId << " (" << page.art << ") regions";
        // regionCounts and findings run in parallel, one entry per class, so findings must be at
        // least as long as regionCounts.
        for (size_t c = 0; c < page.regionCounts.size(); ++c) {
            const RegionMapFindings& findings = page.findings[c];
            std::cout << ' ' << page.regionCounts[c];
            counts.push_back(page.regionCounts[c]);
            // Pixel counts are added up and divided only in PrintBook, so a page weighs in by its
            // number of edge pixels. The worst distance and largest share are maxima instead.
            sum.edgePixels += findings.edgePixels;
            sum.edgeBeyond3 += findings.edgeBeyond3;
            sum.edgeBeyond8 += findings.edgeBeyond8;
            sum.worstEdgeDistance = std::max(sum.worstEdgeDistance, findings.worstEdgeDistance);
            sum.largestShare = std::max(sum.largestShare, findings.largestShare);
        }
        std::cout << '\n';
        reassigned += page.reassignedPixels;
        pixels += page.pixels;
    }
    // The loop prints a book when the next one begins, so the last book is still open here.
    PrintBook(book, counts, sum);
    for (const PageReport& page : report.pages) {
        // Bounded by both lists, since the class names come from the settings and the findings
        // from the report.
        for (size_t c = 0; c < page.findings.size() && c < classes.size(); ++c) {
            if (page.findings[c].oneArea) {
                std::cout << "figure of one area: " << page.pageId << " (" << page.art << ") "
                          << classes[c] << '\n';
            }
        }
    }
    std::cout << "pixels: " << pixels << ", of them " << reassigned
              << " line or seam pixels given to their nearest area\n";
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
    // Exit codes tell the outcomes apart: 0 for help or a finished build, 2 for bad arguments, 1
    // for a build that failed.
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
    const bool built = builder::ContentBuilder::Build(settings, 0, report, error);
    const auto books = std::chrono::steady_clock::now();
    // Printed before the result is checked, so a failed build still shows what its report holds.
    builder::PrintReport(report, settings.classes,
                         std::chrono::duration<double>(books - start).count());
    if (!built) {
        std::cerr << "colorbook-content: " << error << '\n';
        return 1;
    }
    // Runs only after the books were built, and reuses the same settings and error string.
    if (!builder::ExtrasBuilder::Build(settings, error)) {
        std::cerr << "colorbook-content: " << error << '\n';
        return 1;
    }
    std::printf("content built in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
