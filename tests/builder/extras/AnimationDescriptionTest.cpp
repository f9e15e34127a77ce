/*
 * Holds the authored animation data against what the game asks of it, using the engine's own
 * parsers. The names come from animations.json, each description is loaded from the file of that
 * name, and its data is then parsed as an armature or an animator controller to look up
 * animations, triggers and events. The last test writes descriptions of its own to a temporary
 * folder and checks the reasons for refusing them.
 */
#include "builder/extras/AnimationDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ArmatureData.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

const std::filesystem::path kData =
    std::filesystem::path(COLORBOOK_TEST_SOURCE_DIR) / "content" / "data";

// A missing or broken list makes the JSON parser throw, which fails the calling test.
std::vector<std::string> ListedAnimations() {
    std::ifstream in(kData / "animations.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str())["animations"].get<std::vector<std::string>>();
}

// ASSERT cannot be used in a function that returns a value, so a failure is only recorded here,
// and callers must test the result before they use it.
std::optional<AnimationDescription> LoadDescription(const std::string& name) {
    std::string error;
    auto description = AnimationDescription::Load(kData / "animations" / (name + ".json"), error);
    EXPECT_TRUE(description) << error;
    return description;
}

TEST(AnimationDescriptionTest, EveryListedDescriptionParsesWithTheEngine) {
    const auto names = ListedAnimations();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const auto description = LoadDescription(name);
        ASSERT_TRUE(description) << name;
        std::string error;
        EXPECT_TRUE(description->Check(error)) << error;
    }
}

TEST(AnimationDescriptionTest, ArmaturesHaveTheAnimationsTheGamePlays) {
    // Names are matched letter for letter, so these must stay spelled as they are in the data.
    const std::vector<std::string> figure{"animtion_active", "animtion_normal"};
    // An armature with an empty list must still be listed, parse and have a default animation.
    std::map<std::string, std::vector<std::string>> expected{
        {"gift_box",
         {"SHAKE_1", "SHAKE_2", "SHAKE_3", "INCREMENT_SIZE_1", "INCREMENT_SIZE_2", "OPEN"}},
        {"pointer_hand", {"animtion0"}},
        {"element_0_animals", {}},
        {"element_2_animals", {}},
        {"element_4_animals", {}},
        {"helper_star", {}}};
    for (const char* book : {"animals", "dinosaurs", "music", "water_world", "princesses",
                             "technics", "monster", "professions"}) {
        expected[std::string("figure_") + book] = figure;
    }
    const auto names = ListedAnimations();
    for (const auto& [name, animations] : expected) {
        // A file on disk is not enough: the name has to be in animations.json too.
        ASSERT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        const auto description = LoadDescription(name);
        ASSERT_TRUE(description);
        std::string error;
        const auto armature = engine::ArmatureData::Parse(description->data, name, error);
        ASSERT_TRUE(armature) << error;
        for (const std::string& animation : animations) {
            // FindAnimation returns an index, negative when there is no such animation.
            EXPECT_GE(armature->FindAnimation(animation), 0) << name << " " << animation;
        }
        // Picture elements play their default animation.
        EXPECT_FALSE(armature->defaultAnimation.empty()) << name;
    }
}

TEST(AnimationDescriptionTest, TheGiftOpensLongEnoughForTheHelperToArrive) {
    const auto description = LoadDescription("gift_box");
    ASSERT_TRUE(description);
    std::string error;
    const auto armature = engine::ArmatureData::Parse(description->data, "gift_box", error);
    // With 0.5 s the gift goes at 0.5 + 1 = 1.5 s, just as the helper is called; a shorter opening
    // would remove it first.
    ASSERT_TRUE(armature) << error;
    // The helper is called 1.5 s after the opening starts; the gift goes 1 s after it ends.
    EXPECT_GE(armature->animations[armature->FindAnimation("OPEN")].duration, 0.5f);
}

TEST(AnimationDescriptionTest, AnimatorsHaveTheTriggersAndEventsTheGameUses) {
    std::string error;
    const auto helper = LoadDescription("helper");
    ASSERT_TRUE(helper);
    const auto controller = engine::AnimatorController::Parse(helper->data, "helper", error);
    ASSERT_TRUE(controller) << error;
    for (const char* trigger : {"CALM", "SLEEP_0", "SLEEP_1", "SLEEP_2", "MOVE_RIGHT", "MOVE_LEFT",
                                "LAUGHT", "VANISH", "EMERGENCE", "JOY"}) {
        EXPECT_GE(controller->FindParameter(trigger), 0) << trigger;
    }

    const auto firstLoad = LoadDescription("first_load");
    ASSERT_TRUE(firstLoad);
    const auto loading = engine::AnimatorController::Parse(firstLoad->data, "first_load", error);
    ASSERT_TRUE(loading) << error;
    EXPECT_GE(loading->FindParameter("LOAD"), 0);
    std::set<std::string> functions;
    // Event functions are read from the raw JSON, since the parsed controller is only asked for
    // its parameters here.
    const auto data = nlohmann::json::parse(firstLoad->data);
    for (const auto& clip : data["clips"]) {
        // A clip without events yields an empty array, so it adds nothing.
        for (const auto& event : clip.value("events", nlohmann::json::array())) {
            functions.insert(event["function"].get<std::string>());
        }
    }
    // The set drops repeated calls, but the comparison is exact: a missing function fails, and so
    // does an extra one.
    EXPECT_EQ(functions,
              (std::set<std::string>{"LoadLobby", "PlayLoadingBgMusic", "PlayCatBlink"}));
}

TEST(AnimationDescriptionTest, RefusesDataTheGameCouldNotPlay) {
    // A printf template whose three %s take the required animations, the sprites and the data, in
    // that order.
    const char* base = R"({"kind": "armature", "requires": [%s], "sprites": [%s], "data": %s})";
    const std::string armature =
        R"({"sprites": ["s"], "bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root", "sprite": "s"}],
            "animations": [{"name": "play", "duration": 1}]})";
    const std::string sprite = R"({"name": "s", "art": "1F381", "size": [10, 10]})";
    struct Case {
        // The underscore keeps the name clear of the C++20 keyword requires.
        std::string requires_;
        std::string sprites;
        std::string data;
        const char* reason;
    };
    // The first case has no reason and must pass; every other one changes a single part of it, so
    // that part must cause the refusal. The crop starts at 0.5 and is 0.6 wide, so it ends at 1.1,
    // past the picture's edge at 1.
    const Case cases[] = {
        {R"("play")", sprite, armature, nullptr},
        {R"("OPEN")", sprite, armature, "no animation \"OPEN\""},
        {R"("play")", "", armature, "the sprite \"s\" is not among \"sprites\""},
        {R"("play")", sprite + "," + sprite, armature, "is listed twice"},
        {R"("play")", sprite, R"({"bones": []})", "gift"},
        {R"("play")",
         R"({"name": "s", "art": "1F381", "size": [10, 10], "crop": [0.5, 0, 0.6, 1]})", armature,
         "crops outside its picture"},
        {R"("play")", R"({"name": "s", "art": "../x", "size": [10, 10]})", armature,
         "code points such as"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        char text[2048];
        // snprintf cuts text that does not fit, and the broken JSON would then be refused for the
        // wrong reason, so a new case must stay under 2048 characters.
        std::snprintf(text, sizeof text, base, c.requires_.c_str(), c.sprites.c_str(),
                      c.data.c_str());
        const auto file = folder.Write("gift.json", text);
        std::string error;
        const auto description = AnimationDescription::Load(file, error);
        // Either step may refuse. When Load does, Check is skipped and Load's reason stays in
        // error.
        const bool ok = description && description->Check(error);
        if (c.reason == nullptr) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok) << text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace

}  // namespace builder
