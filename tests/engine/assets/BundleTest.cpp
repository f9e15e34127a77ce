/*
 * Writes small zip archives with a manifest.json, opens them as bundles from a file or from
 * memory, and checks what can be read, decoded or refused. Opening checks the archive and its
 * manifest against the limits, while asset contents are decoded only when loaded, so a bundle with
 * a broken picture still opens. Synchronous calls return an empty result and fill in an error
 * text; asynchronous ones deliver through application frames and log failures. The error texts are
 * checked for the bundle's name, so that a message can be traced to its source.
 */
#include "engine/assets/Bundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Application.h"
#include "tests/engine/assets/BundleTestSupport.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

using bundle_test::ZipEntry;
using nlohmann::json;

class BundleTest : public ::testing::Test {
protected:
    // Seven assets, one of each kind the game loads.
    std::vector<ZipEntry> GoodEntries() const {
        // nlohmann::json makes an object from a braced list when every element is a pair starting
        // with a string, and an array otherwise. That is why a rect such as {1, 0, 2, 2} becomes
        // an array, and why changing the nesting of braces can change the kind of value.
        json manifest = {
            {"name", "animals"},
            {"version", 3},
            {"assets",
             {
                 {{"name", "readme"}, {"type", "text"}, {"file", "readme.txt"}},
                 {{"name", "config"}, {"type", "json"}, {"file", "data/config.json"}},
                 {{"name", "sound"}, {"type", "audio"}, {"file", "sounds/cat.wav"}},
                 {{"name", "level"}, {"type", "scene"}, {"file", "scenes/level.json"}},
                 {{"name", "0_animals_outline"},
                  {"type", "texture"},
                  {"file", "pages/0_animals_outline.png"}},
                 {{"name", "icon"},
                  {"type", "sprite"},
                  {"file", "pages/sheet.png"},
                  {"rect", {1, 0, 2, 2}},
                  {"pivot", {0, 1}}},
                 {{"name", "sheet"},
                  {"type", "texture"},
                  {"file", "pages/sheet.png"},
                  {"subAssets",
                   {{{"name", "frame_0"}, {"rect", {0, 0, 2, 2}}},
                    {{"name", "frame_1"}, {"rect", {2, 0, 2, 2}}, {"pivot", {0.25, 0.75}}}}}},
             }},
        };
        // Both "icon" and "sheet" point at pages/sheet.png, so one archive entry can serve several
        // assets. That picture is 4 by 2 pixels, and frame_1 at x 2 with width 2 ends exactly at
        // its right edge. The sound is given with length 7 to keep the zero byte after "RIFF".
        return {
            {"manifest.json", manifest.dump()},
            {"readme.txt", "hello"},
            {"data/config.json", R"({"a": 1})"},
            {"sounds/cat.wav", std::string("RIFF\0\1\2", 7)},
            {"scenes/level.json", R"({"objects": []})"},
            {"pages/0_animals_outline.png", bundle_test::PngBytes(folder, 3, 2, {0, 0, 255, 255})},
            {"pages/sheet.png", bundle_test::PngBytes(folder, 4, 2)},
        };
    }

    // EXPECT is used because a gtest ASSERT cannot return from a function with a result. The
    // bundle may therefore be null, and callers must assert on it before use.
    std::shared_ptr<Bundle> OpenGood() {
        auto path = folder.path() / "animals.16x9";
        bundle_test::WriteZip(path, GoodEntries());
        std::string error;
        auto bundle = Bundle::OpenFile(path, error);
        EXPECT_TRUE(bundle) << error;
        return bundle;
    }

    TemporaryFolder folder;
};

TEST_F(BundleTest, OpensFromAFileAndFromBytesAlike) {
    auto path = folder.path() / "animals.16x9";
    bundle_test::WriteZip(path, GoodEntries());
    std::string error;
    auto fromFile = Bundle::OpenFile(path, error);
    auto fromBytes = Bundle::OpenBytes(bundle_test::ReadAll(path), "animals", error);
    for (const auto& bundle : {fromFile, fromBytes}) {
        ASSERT_TRUE(bundle) << error;
        EXPECT_EQ(bundle->name(), "animals");
        EXPECT_EQ(bundle->version(), 3u);
        // The names come in manifest order, not sorted.
        EXPECT_EQ(bundle->assetNames(),
                  (std::vector<std::string>{"readme", "config", "sound", "level",
                                            "0_animals_outline", "icon", "sheet"}));
        EXPECT_EQ(bundle->sceneNames(), std::vector<std::string>{"level"});
        EXPECT_TRUE(bundle->Contains("icon"));
        // Assets are looked up by manifest name; the path of an entry inside the archive is not a
        // name.
        EXPECT_FALSE(bundle->Contains("pages/sheet.png"));
        EXPECT_EQ(bundle->assetType("icon"), BundleAssetType::SPRITE);
        EXPECT_EQ(bundle->assetType("nope"), std::nullopt);
        ASSERT_EQ(bundle->subAssets("sheet").size(), 2u);
        EXPECT_EQ(bundle->subAssets("sheet")[1].rect, (PixelRect{2, 0, 2, 2}));
        EXPECT_EQ(bundle->ReadText("readme", error), "hello");
        // The zero byte in the middle must survive, so the data cannot be handled as a C string.
        EXPECT_EQ(bundle->ReadBytes("sound", error),
                  (std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 1, 2}));
        EXPECT_EQ(bundle->ReadText("nope", error), std::nullopt);
        EXPECT_NE(error.find("animals"), std::string::npos) << error;
    }
}

TEST_F(BundleTest, LoadDecodesEachType) {
    auto bundle = OpenGood();
    ASSERT_TRUE(bundle);
    std::string error;

    auto page = bundle->Load("0_animals_outline", error);
    ASSERT_TRUE(page && page->texture) << error;
    EXPECT_EQ(page->type, BundleAssetType::TEXTURE);
    EXPECT_EQ(page->texture->name(), "0_animals_outline");
    EXPECT_EQ(page->texture->width(), 3);
    EXPECT_EQ(page->texture->height(), 2);
    // Pixel (2, 1) is the far corner of the 3 by 2 picture, and the bytes 0, 0, 255, 255 become
    // the colour 0, 0, 1, 1.
    EXPECT_EQ(page->texture->GetPixel(2, 1), Color(0, 0, 1, 1));
    EXPECT_FALSE(page->sprite);

    auto icon = bundle->Load("icon", error);
    ASSERT_TRUE(icon && icon->sprite) << error;
    EXPECT_EQ(icon->sprite->rect(), (PixelRect{1, 0, 2, 2}));
    EXPECT_EQ(icon->sprite->pivot().x, 0);
    EXPECT_EQ(icon->sprite->pivot().y, 1);
    EXPECT_EQ(icon->sprite->name(), "icon");
    // The sprite refers to the texture delivered with it rather than to a second one. The same
    // holds for the sub-assets of a sheet below.
    EXPECT_EQ(icon->sprite->texture(), icon->texture);

    auto sheet = bundle->Load("sheet", error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->subAssets.size(), 2u);
    EXPECT_EQ(sheet->subAssets[0]->name(), "frame_0");
    // frame_0 has no pivot in the manifest, so the centre, 0.5, is used.
    EXPECT_EQ(sheet->subAssets[0]->pivot().x, 0.5f);
    EXPECT_EQ(sheet->subAssets[1]->rect(), (PixelRect{2, 0, 2, 2}));
    EXPECT_EQ(sheet->subAssets[1]->pivot().y, 0.75f);
    EXPECT_EQ(sheet->subAssets[1]->texture(), sheet->texture);

    auto config = bundle->Load("config", error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->text, R"({"a": 1})");
    auto sound = bundle->Load("sound", error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->bytes.size(), 7u);
    // Audio arrives as raw bytes with the text left empty, while the JSON asset above arrives as
    // text.
    EXPECT_TRUE(sound->text.empty());
}

TEST_F(BundleTest, LoadAsyncDeliversOnTheMainThreadInALaterFrame) {
    Application app;
    auto bundle = OpenGood();
    ASSERT_TRUE(bundle);
    std::shared_ptr<BundleAsset> loaded;
    std::thread::id caller;
    // The callback writes to locals by reference, so the test has to pump until it has run before
    // those locals go away.
    bundle->LoadAsync("icon", [&](std::shared_ptr<BundleAsset> asset) {
        caller = std::this_thread::get_id();
        loaded = std::move(asset);
    });
    // Even when the work is quick, the callback must not run inside LoadAsync(); callers can
    // finish their own set-up first.
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(PumpUntil(app, [&] { return loaded != nullptr; }));
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(loaded->name, "icon");
    EXPECT_TRUE(loaded->sprite);
}

TEST_F(BundleTest, MissingOrUndecodableAssetGivesNullAndIsLoggedOnce) {
    Application app;
    auto path = folder.path() / "broken";
    // Each asset breaks at a different point: "garbage" is no picture, "offside" reaches to 3 in a
    // picture only 2 wide and high, and "badjson" is cut off. The manifest itself is valid, so
    // opening succeeds and the faults show only on loading.
    bundle_test::WriteZip(path, {{"manifest.json",
                                  R"({"name": "broken", "version": 1, "assets": [
              {"name": "garbage", "type": "texture", "file": "a.png"},
              {"name": "offside", "type": "sprite", "file": "b.png", "rect": [1, 1, 2, 2]},
              {"name": "badjson", "type": "json", "file": "c.json"}]})"},
                                 {"a.png", "not a picture"},
                                 {"b.png", bundle_test::PngBytes(folder, 2, 2)},
                                 {"c.json", "{"}});
    std::string error;
    auto bundle = Bundle::OpenFile(path, error);
    ASSERT_TRUE(bundle) << error;
    LogCapture log;
    for (const char* name : {"missing", "garbage", "offside", "badjson"}) {
        int calls = 0;
        // Both loads of a name must call back with null, but only the first failure is logged; the
        // count of 1 below would be 2 if each were.
        for (int i = 0; i < 2; ++i) {
            bundle->LoadAsync(name, [&](std::shared_ptr<BundleAsset> asset) {
                EXPECT_FALSE(asset) << name;
                ++calls;
            });
        }
        ASSERT_TRUE(PumpUntil(app, [&] { return calls == 2; })) << name;
        ASSERT_EQ(log.Count(LogType::ERROR), 1u) << name;
        const std::string& text = log.messages().back().text;
        EXPECT_NE(text.find("broken"), std::string::npos) << text;
        EXPECT_NE(text.find(name), std::string::npos) << text;
        // Clearing lets the next name start from zero, so the expected count is 1 in every round.
        log.Clear();
    }
}

TEST_F(BundleTest, LoadAllAsyncCallsOnceWithEveryName) {
    Application app;
    auto bundle = OpenGood();
    ASSERT_TRUE(bundle);
    LogCapture log;
    using Assets = std::map<std::string, std::shared_ptr<BundleAsset>>;
    std::vector<Assets> named;
    std::vector<Assets> none;
    bundle->LoadAllAsync({"readme", "icon", "nope", "readme"},
                         [&](Assets assets) { named.push_back(std::move(assets)); });
    // An empty list still gets its callback, with an empty map, so a caller waiting for it does
    // not hang.
    bundle->LoadAllAsync({}, [&](Assets assets) { none.push_back(std::move(assets)); });
    ASSERT_TRUE(PumpUntil(app, [&] { return named.size() + none.size() == 2; }));
    // The wait above ends as soon as two callbacks have run. These extra frames give a surplus
    // callback the chance to show up before the counts are checked.
    PumpFor(app, std::chrono::milliseconds(20));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].empty());
    ASSERT_EQ(named.size(), 1u);
    const auto& assets = named[0];
    // The list has four names but "readme" twice, so the map holds three.
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets.at("readme")->text, "hello");
    EXPECT_TRUE(assets.at("icon")->sprite);
    // A name that cannot be loaded stays in the map with a null value, so callers must check the
    // pointer and not only the key.
    EXPECT_EQ(assets.at("nope"), nullptr);
}

// Rewrites the uncompressed size of one entry in its local and central headers, as a hostile
// archive would, keeping everything else intact.
void ShrinkDeclaredSize(std::vector<uint8_t>& zip, const std::string& entry, uint32_t size) {
    // Tries every offset for a header signature with the entry's name at its fixed distance, and
    // overwrites the size field of each match. The loop bound keeps the name comparison inside the
    // archive; the signature and the size field lie before the name, so they are inside as well.
    auto patch = [&](const uint8_t* signature, size_t nameOffset, size_t sizeOffset) {
        for (size_t at = 0; at + nameOffset + entry.size() <= zip.size(); ++at) {
            if (std::memcmp(&zip[at], signature, 4) == 0 &&
                std::memcmp(&zip[at + nameOffset], entry.data(), entry.size()) == 0) {
                std::memcpy(&zip[at + sizeOffset], &size, 4);
            }
        }
    };
    const uint8_t local[] = {'P', 'K', 3, 4};
    const uint8_t central[] = {'P', 'K', 1, 2};
    // In the zip format the name follows 30 fixed bytes in a local header and 46 in a central one,
    // with the uncompressed size at 22 and 24. Both are patched so that the two headers still
    // agree with each other.
    patch(local, 30, 22);
    patch(central, 46, 24);
}

TEST_F(BundleTest, EntryInflatingPastItsHeaderIsNotRead) {
    auto path = folder.path() / "liar";
    bundle_test::WriteZip(path, {{"manifest.json",
                                  R"({"name": "liar", "version": 1, "assets": [
                    {"name": "data", "type": "text", "file": "data.txt"}]})"},
                                 {"data.txt", std::string(100000, 'z')}});
    auto bytes = bundle_test::ReadAll(path);
    // The entry now claims 100 bytes but still inflates to 100000, so a reader that trusted the
    // header would overrun a buffer of that size.
    ShrinkDeclaredSize(bytes, "data.txt", 100);
    std::string error;
    auto bundle = Bundle::OpenBytes(bytes, "liar", error);
    // Opening does not inflate the entry, so the mismatch is found only by the read below.
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->ReadBytes("data", error), std::nullopt);
    EXPECT_NE(error.find("liar"), std::string::npos) << error;
    EXPECT_NE(error.find("data.txt"), std::string::npos) << error;
}

TEST_F(BundleTest, MalformedBundlesFailWithAnErrorNamingTheBundle) {
    // Wraps a list of assets in an otherwise valid manifest, so that a case fails for its asset
    // entry and not for the name or version.
    auto manifest = [](const std::string& assets) {
        return ZipEntry{"manifest.json",
                        R"({"name": "bad", "version": 1, "assets": [)" + assets + "]}"};
    };
    const ZipEntry text{"a.txt", "text"};
    const std::string asset = R"({"name": "a", "type": "text", "file": "a.txt"})";
    auto zeros = [](size_t n) { return std::string(n, '\0'); };
    // The reason is only a part of the expected message, so the wording around it may change. The
    // limits keep their defaults unless a case sets one.
    struct Case {
        std::string label;
        std::vector<ZipEntry> entries;
        std::string reason;
        BundleLimits limits{};
    };
    // Each case has a single reason to fail. 4294967296 is one more than a 32-bit version can
    // hold. "too many entries" counts the manifest too: with a.txt, b and c that makes 4 against
    // 3. The size limits apply to uncompressed bytes: 2000 against 1024 for one entry, and three
    // times 1000 plus the manifest against 2500 in total.
    const std::vector<Case> cases = {
        {"no manifest", {text}, "no manifest.json"},
        {"manifest not json", {{"manifest.json", "{\"name\":"}, text}, "not a JSON object"},
        {"manifest a list", {{"manifest.json", "[]"}, text}, "not a JSON object"},
        {"no version",
         {{"manifest.json", R"({"name": "bad", "assets": []})"}},
         "version is not a whole number"},
        {"negative version",
         {{"manifest.json", R"({"name": "bad", "version": -1, "assets": []})"}},
         "version"},
        {"version too big",
         {{"manifest.json", R"({"name": "bad", "version": 4294967296, "assets": []})"}},
         "version"},
        {"unsafe bundle name",
         {{"manifest.json", R"({"name": "../bad", "version": 1, "assets": []})"}},
         "no safe bundle name"},
        {"unknown manifest field",
         {{"manifest.json", R"({"name": "bad", "version": 1, "assets": [], "x": 1})"}},
         "unknown field \"x\""},
        {"unknown type",
         {manifest(R"({"name": "a", "type": "mesh", "file": "a.txt"})"), text},
         "unknown type \"mesh\""},
        {"unsafe asset name",
         {manifest(R"({"name": "../x", "type": "text", "file": "a.txt"})"), text},
         "no safe name"},
        {"duplicate name", {manifest(asset + "," + asset), text}, "asset a appears twice"},
        {"missing file",
         {manifest(R"({"name": "a", "type": "text", "file": "b.txt"})"), text},
         "b.txt is not in the archive"},
        {"unknown asset field",
         {manifest(R"({"name": "a", "type": "text", "file": "a.txt", "size": 1})"), text},
         "unknown field \"size\""},
        {"rect on text",
         {manifest(R"({"name": "a", "type": "text", "file": "a.txt", "rect": [0,0,1,1]})"), text},
         "only sprites"},
        {"bad sprite rect",
         {manifest(R"({"name": "a", "type": "sprite", "file": "a.txt", "rect": [0,0,-1,1]})"),
          text},
         "rect"},
        {"sub-asset without rect",
         {manifest(R"({"name": "a", "type": "texture", "file": "a.txt",
                       "subAssets": [{"name": "f"}]})"),
          text},
         "sub-asset f has no rect"},
        {"duplicate sub-asset",
         {manifest(R"({"name": "a", "type": "texture", "file": "a.txt", "subAssets": [
                       {"name": "f", "rect": [0,0,1,1]}, {"name": "f", "rect": [0,0,1,1]}]})"),
          text},
         "sub-asset f appears twice"},
        {"too many entries",
         {manifest(""), text, {"b", ""}, {"c", ""}},
         "4 entries, more than the 3 allowed",
         {.maxEntries = 3}},
        {"entry too large",
         {manifest(asset), {"a.txt", zeros(2000)}},
         "entry a.txt is 2000 bytes, more than the 1024 allowed",
         {.maxEntryBytes = 1024}},
        {"total too large",
         {manifest(""), {"a", zeros(1000)}, {"b", zeros(1000)}, {"c", zeros(1000)}},
         "more than the 2500 bytes allowed",
         {.maxTotalBytes = 2500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto path = folder.path() / "bad.zip";
        bundle_test::WriteZip(path, c.entries);
        std::string fileError;
        EXPECT_FALSE(Bundle::OpenFile(path, fileError, c.limits));
        // OpenFile() names the bundle after the file and OpenBytes() after the name it is given,
        // since a broken manifest may supply none. The trailing space matters: "Bundle bad " does
        // not match a message about "bad.zip".
        EXPECT_NE(fileError.find("Bundle bad.zip "), std::string::npos) << fileError;
        EXPECT_NE(fileError.find(c.reason), std::string::npos) << fileError;
        std::string bytesError;
        EXPECT_FALSE(Bundle::OpenBytes(bundle_test::ReadAll(path), "bad", bytesError, c.limits));
        EXPECT_NE(bytesError.find("Bundle bad "), std::string::npos) << bytesError;
        EXPECT_NE(bytesError.find(c.reason), std::string::npos) << bytesError;
    }
}

TEST_F(BundleTest, DamagedArchivesFailWithAnErrorNamingTheBundle) {
    auto path = folder.path() / "animals.16x9";
    bundle_test::WriteZip(path, GoodEntries());
    // The damaged variants are made from a good archive, so the damage is the only reason for them
    // to fail.
    auto whole = bundle_test::ReadAll(path);
    auto flipped = whole;
    // The first entry's data starts after its 30-byte header and 13-byte name.
    flipped[30 + 13 + 4] ^= 0xff;
    // The zip directory lies at the end of the archive, so cutting it in half loses the directory
    // and dropping one byte leaves the closing record incomplete. The flipped byte leaves the
    // structure intact and damages only the manifest's data, which has to be noticed when that is
    // read.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not a zip", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
        {"without its last byte", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"corrupt manifest data", flipped},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        std::string error;
        EXPECT_FALSE(Bundle::OpenBytes(bytes, "animals", error));
        EXPECT_NE(error.find("Bundle animals "), std::string::npos) << error;
        auto damaged = folder.path() / "damaged";
        // The unnamed stream is closed at the end of this statement, so all the bytes are in the
        // file before OpenFile() reads it.
        std::ofstream(damaged, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        EXPECT_FALSE(Bundle::OpenFile(damaged, error));
        EXPECT_NE(error.find("Bundle damaged "), std::string::npos) << error;
    }
    std::string error;
    // A file that does not exist is reported in the same form as a damaged one, not by an
    // exception.
    EXPECT_FALSE(Bundle::OpenFile(folder.path() / "absent", error));
    EXPECT_NE(error.find("Bundle absent "), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
