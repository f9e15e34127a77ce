/*
 * Loads the book list, renders the pages in parallel and the frames one by one, assembles the
 * bundles in memory, writes them in parallel, and ends with the catalogue and the credits.
 * Position ties the stages together: pictures follows pageJobs in book and page order, and
 * bundleJobs holds the books' bundles in book and class order with the icons last. A failing step
 * ends the build at once, while region map faults are gathered and returned after the files are
 * written.
 */
#include "builder/ContentBuilder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "builder/BookList.h"
#include "builder/BundleWriter.h"
#include "builder/Catalogue.h"
#include "builder/FrameRenderer.h"
#include "builder/PageRenderer.h"
#include "builder/PngEncoder.h"
#include "builder/SvgArt.h"
#include "builder/WorkPool.h"
#include "engine/platform/AtomicFile.h"

namespace builder {

namespace {

constexpr const char* kCredits =
    "Pictures: OpenMoji 17.0.0 (https://openmoji.org), the open-source emoji and icon\n"
    "project, licensed under the Creative Commons Attribution-ShareAlike 4.0 International\n"
    "License (CC BY-SA 4.0; see ART-LICENSE.txt). The outlines, region maps, thumbnails and\n"
    "frames of the books, the animations and the coloring screen's button pictures are\n"
    "adapted from them and shared under the same licence.\n";

// Indices into the list's books and into that book's pageArt, so that one flat list of jobs covers
// the pages of every book.
struct PageJob {
    size_t book = 0;
    size_t page = 0;
};

// One archive waiting to be written. The writer holds all its bytes until then, and path includes
// the file name.
struct BundleJob {
    std::string name;
    std::filesystem::path path;
    BundleWriter writer;
};

// Looks for every page and frame picture before any rendering starts, and names all the missing
// ones in one error as key:code pairs, so that they can be fetched in one go.
bool CheckArt(const BuildSettings& settings, const BookList& list, std::string& error) {
    if (!std::filesystem::is_directory(settings.artDir / "color" / "svg")) {
        error = "no art in " + settings.artDir.string() +
                " (it needs color/svg; run scripts/fetch-art or pass --art DIR)";
        return false;
    }
    std::string missing;
    for (const BookEntry& book : list.books) {
        std::vector<std::string> codes = book.pageArt;
        codes.push_back(book.frameArt);
        for (const std::string& code : codes) {
            if (!std::filesystem::is_regular_file(SvgArt::FileOf(settings.artDir, code))) {
                missing += (missing.empty() ? "" : ", ") + book.key + ":" + code;
            }
        }
    }
    if (!missing.empty()) {
        error = "art missing in " + settings.artDir.string() + ": " + missing;
        return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves in failed. An empty file sets the failure on text alone,
    // so it is read as no bytes and counts as success.
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    bytes = text.str();
    return true;
}

// The package folder holds the icons bundle by now.
bool WriteCredits(const BuildSettings& settings, std::string& error) {
    std::string license;
    // The chain stops at the first failure, so CREDITS.txt, which points to ART-LICENSE.txt, is
    // written only after that file.
    return ReadFile(settings.artDir / "LICENSE.txt", license, error) &&
           engine::AtomicFile::Write((settings.packageDir() / "ART-LICENSE.txt").string(), license,
                                     error) &&
           engine::AtomicFile::Write((settings.packageDir() / "CREDITS.txt").string(), kCredits,
                                     error);
}

std::string PagePath(const std::string& asset) {
    return "pages/" + asset + ".png";
}

}  // namespace

bool ContentBuilder::Build(const BuildSettings& settings, unsigned threads, ContentReport& report,
                           std::string& error) {
    report = {};
    auto list = BookList::Load(settings.dataDir / kBooksFile, error);
    if (!list || !CheckArt(settings, *list, error)) {
        return false;
    }

    std::vector<PageJob> pageJobs;
    for (size_t b = 0; b < list->books.size(); ++b) {
        for (size_t p = 0; p < list->books[b].pageArt.size(); ++p) {
            pageJobs.push_back({b, p});
        }
    }
    // Sized before the workers start: each one fills only the slot of its own index, so the slots
    // never move and need no lock.
    std::vector<PagePictures> pictures(pageJobs.size());
    const bool rendered = WorkPool::Run(
        pageJobs.size(), threads,
        [&](size_t index, std::string& reason) {
            const BookEntry& book = list->books[pageJobs[index].book];
            const std::string& code = book.pageArt[pageJobs[index].page];
            return PageRenderer::Render(SvgArt::FileOf(settings.artDir, code), settings.classes,
                                        settings.regions, pictures[index], reason);
        },
        error);
    if (!rendered) {
        return false;
    }

    // Indexed like list->books; the PNG bytes wait here until the icons bundle takes them after
    // the loop over the books.
    std::vector<std::vector<uint8_t>> frames(list->books.size());
    for (size_t b = 0; b < list->books.size(); ++b) {
        const BookEntry& book = list->books[b];
        auto art = SvgArt::Load(SvgArt::FileOf(settings.artDir, book.frameArt), error);
        if (!art) {
            return false;
        }
        auto png = PngEncoder::Encode(FrameRenderer::Render(*art, book.color), error);
        if (!png) {
            return false;
        }
        frames[b] = std::move(*png);
    }

    // The bundles: one per book and class, and the icons of every book with their frames.
    std::vector<BundleJob> bundleJobs;
    BundleWriter icons(kIconsBundle, list->iconsVersion);
    // Where the current book's first page lies in pictures: with books of 3 and 4 pages it is 0,
    // then 3. This needs PageIds to give one id per pageArt entry, in the same order.
    size_t job = 0;
    std::string faults;
    for (size_t b = 0; b < list->books.size(); ++b) {
        const BookEntry& book = list->books[b];
        const std::vector<std::string> ids = book.PageIds();
        // Packaged books go beside the icons bundle; the others go into the server's folder for
        // the platform.
        const std::filesystem::path folder =
            book.packaged ? settings.packageDir() : settings.serverDir() / kPlatformFolder;
        for (size_t c = 0; c < settings.classes.size(); ++c) {
            const std::string name = book.key + "." + settings.classes[c];
            BundleWriter writer(name, book.version);
            for (size_t p = 0; p < ids.size(); ++p) {
                const PagePictures& page = pictures[job + p];
                // c counts through settings.classes and page.classes alike, so PageRenderer has to
                // keep the order of the classes it was given.
                const PageClassPictures& picture = page.classes[c];
                const auto texture = engine::BundleAssetType::TEXTURE;
                writer.Add(ids[p] + "_outline", texture, PagePath(ids[p] + "_outline"),
                           picture.outline);
                writer.Add(ids[p] + "_region", texture, PagePath(ids[p] + "_region"),
                           picture.region);
                // A page has one thumbnail for all classes. It goes into each class's bundle and
                // again into the icons bundle below.
                writer.Add(ids[p] + "_icon", texture, PagePath(ids[p] + "_icon"), page.icon);
            }
            bundleJobs.push_back({name, folder / name, std::move(writer)});
        }
        for (size_t p = 0; p < ids.size(); ++p) {
            const PagePictures& page = pictures[job + p];
            icons.Add(ids[p] + "_icon", engine::BundleAssetType::TEXTURE,
                      "icons/" + ids[p] + "_icon.png", page.icon);
            PageReport line;
            line.book = book.key;
            line.pageId = ids[p];
            line.art = book.pageArt[p];
            for (const PageClassPictures& picture : page.classes) {
                // oneAreaArt lists the art codes that may be a single area. It lifts only that
                // finding; a fault from the check itself still counts.
                const bool accepted =
                    std::find(settings.oneAreaArt.begin(), settings.oneAreaArt.end(),
                              book.pageArt[p]) != settings.oneAreaArt.end();
                std::string fault = picture.findings.fault;
                if (fault.empty() && picture.findings.oneArea && !accepted) {
                    fault = "the figure is one area";
                }
                if (!fault.empty()) {
                    // One entry per page and class, as in "id (code) 4x3: the figure is one area",
                    // with semicolons between them.
                    faults += (faults.empty() ? "" : "; ") + ids[p] + " (" + book.pageArt[p] +
                              ") " + picture.screenClass + ": " + fault;
                }
                line.regionCounts.push_back(picture.regionCount);
                line.findings.push_back(picture.findings);
                // The pixel numbers are summed over the classes, while the counts and findings
                // above keep one entry per class.
                line.reassignedPixels += picture.reassignedPixels;
                line.pixels += picture.pixels;
            }
            report.pages.push_back(std::move(line));
        }
        // Moves on to the next book's first page, once both page loops have used the old position.
        job += ids.size();
    }
    for (size_t b = 0; b < list->books.size(); ++b) {
        const std::string name = list->books[b].key + "_frame";
        icons.Add(name, engine::BundleAssetType::TEXTURE, "frames/" + name + ".png", frames[b]);
    }
    // The icons bundle must stay last: the catalogue loop counts through bundleJobs from the front
    // and expects only the books' bundles there.
    bundleJobs.push_back({kIconsBundle, settings.packageDir() / kIconsBundle, std::move(icons)});
    // The writers hold their own copies of the bytes, so the rendered pages can be freed before
    // the archives are built.
    pictures.clear();

    const bool written = WorkPool::Run(
        bundleJobs.size(), threads,
        [&](size_t index, std::string& reason) {
            return bundleJobs[index].writer.Write(bundleJobs[index].path, reason);
        },
        error);
    if (!written) {
        return false;
    }

    Catalogue catalogue;
    // Runs on across the books in the order the jobs were added: with two classes, the second book
    // takes jobs 2 and 3.
    size_t bundle = 0;
    for (const BookEntry& book : list->books) {
        CatalogueBook entry{book.key, book.PageIds(), {}};
        for (size_t c = 0; c < settings.classes.size(); ++c, ++bundle) {
            std::error_code ec;
            // The size comes from the finished file, so this has to follow the writing.
            const uint64_t size = std::filesystem::file_size(bundleJobs[bundle].path, ec);
            if (ec) {
                error = "cannot read the size of " + bundleJobs[bundle].path.string();
                return false;
            }
            entry.bundles.push_back({bundleJobs[bundle].name, book.version, size});
        }
        catalogue.Add(std::move(entry));
    }
    for (const BundleJob& done : bundleJobs) {
        std::error_code ec;
        report.bundles.push_back({done.name, done.path, std::filesystem::file_size(done.path, ec)});
    }
    // The catalogue comes after the bundles, so a build that fails while writing them leaves no
    // new catalogue naming them.
    if (!catalogue.Write(settings.serverDir() / kCatalogueFile, error) ||
        !WriteCredits(settings, error)) {
        return false;
    }
    // Tested last, so that the pictures, bundles and report are there to look at when the build
    // fails over a region map.
    if (!faults.empty()) {
        error = "region maps that do not follow the lines: " + faults;
        return false;
    }
    return true;
}

}  // namespace builder
