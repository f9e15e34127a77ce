/*
 * Covers two stages: parsing a JSON asset into a template that names a builder and its parameters,
 * and building an object from such a template with a registered builder. Parsing reports failure
 * through an error string, instantiation through a null result and a log entry. The builder
 * registry is shared by the whole process, so tests register through a guard that takes the name
 * away again at the end of its scope. Instantiation tests run inside an application with a ready
 * parent object.
 */
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

// Registered builders are process-wide; every test takes its own away again.
class BuilderGuard {
public:
    // Registers under the member, since the argument has already been moved from by the time the
    // body runs.
    BuilderGuard(std::string name, Templates::Builder builder) : name_(std::move(name)) {
        Templates::Register(name_, std::move(builder));
    }
    // Removes whatever holds the name at that moment. Guards may share a name, so unregistering a
    // name that is already gone has to be harmless.
    ~BuilderGuard() { Templates::Unregister(name_); }
    // A copy would unregister the name while the first guard still relies on it.
    BuilderGuard(const BuilderGuard&) = delete;
    BuilderGuard& operator=(const BuilderGuard&) = delete;

private:
    std::string name_;
};

TEST(TemplateTest, ParsesBuilderAndParametersUnderTheAssetName) {
    std::string error;
    auto full =
        Template::Parse(R"({"builder": "Bubble", "parameters": {"size": 3}})", "ChatBubble", error);
    ASSERT_TRUE(full) << error;
    // The name comes from the argument, not from the JSON, and may differ from the builder's.
    EXPECT_EQ(full->name, "ChatBubble");
    EXPECT_EQ(full->builder, "Bubble");
    EXPECT_EQ(full->parameters, nlohmann::json({{"size", 3}}));

    auto bare = Template::Parse(R"({"builder": "Star"})", "Star", error);
    ASSERT_TRUE(bare) << error;
    // Left-out parameters become an empty object, not null.
    EXPECT_EQ(bare->parameters, nlohmann::json::object());
}

TEST(TemplateTest, RejectsMalformedAssetsNamingTheAsset) {
    // In turn: text that is no complete JSON, a top level that is no object, a builder that is
    // missing or not a non-empty string, parameters that are not an object, an unknown key, and
    // bytes that are not valid UTF-8. The misspelt key is deliberate: it must be refused, not
    // ignored.
    const std::vector<std::string> malformed = {
        "",
        "not json",
        R"({"builder": "Bubble")",
        "[]",
        R"("Bubble")",
        "{}",
        R"({"builder": null})",
        R"({"builder": 5})",
        R"({"builder": ""})",
        R"({"builder": ["Bubble"]})",
        R"({"builder": "Bubble", "parameters": null})",
        R"({"builder": "Bubble", "parameters": []})",
        R"({"builder": "Bubble", "parameters": "size=3"})",
        R"({"builder": "Bubble", "paramters": {"size": 3}})",
        "{\"builder\": \"Bub\xff\"}",
    };
    for (const std::string& json : malformed) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(Template::Parse(json, "bundle#Broken", error)) << json;
        EXPECT_NE(error.find("bundle#Broken"), std::string::npos) << json << " -> " << error;
    }
}

class TemplatesTest : public ::testing::Test {
protected:
    LogCapture log;
    Application app;
    // Needs the application above it, which is constructed first because members follow their
    // order of declaration.
    GameObject* parent = GameObject::Create("parent");
};

TEST_F(TemplatesTest, InstantiateBuildsUnderTheParentFromTheParameters) {
    std::vector<std::string> seen;
    // The builder writes to the list through a reference. The guard is declared after the list, so
    // the builder is unregistered before the list dies.
    BuilderGuard guard("Label", [&](const nlohmann::json& parameters, GameObject* under) {
        seen.push_back(parameters.at("text").get<std::string>());
        return GameObject::Create(parameters.at("text").get<std::string>(), under);
    });
    ASSERT_TRUE(Templates::Has("Label"));

    GameObject* built = Templates::Instantiate({"hello", "Label", {{"text", "hi"}}}, parent);
    ASSERT_NE(built, nullptr);
    // The template is called "hello", but the object's name is left to the builder, which takes it
    // from the parameters.
    EXPECT_EQ(built->name(), "hi");
    EXPECT_EQ(built->parent(), parent);
    EXPECT_EQ(seen, (std::vector<std::string>{"hi"}));
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
}

TEST_F(TemplatesTest, AnObjectBuiltAsARootIsMovedUnderTheParentKeepingItsLocalPlacement) {
    // The offset tells the two ways of reparenting apart: keeping the world position would turn
    // the local x into 10 - 100 = -90, keeping the local one leaves 10.
    parent->transform().SetLocalPosition({100, 0, 0});
    BuilderGuard guard("Loose", [](const nlohmann::json&, GameObject*) {
        // Ignores the parent it is offered, so Instantiate has to attach the object itself.
        GameObject* object = GameObject::Create("loose");
        object->transform().SetLocalPosition({10, 20, 5});
        return object;
    });
    GameObject* built = Templates::Instantiate({"loose", "Loose", {}}, parent);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->parent(), parent);
    EXPECT_EQ(built->transform().localPosition(), (Vector3{10, 20, 5}));
}

TEST_F(TemplatesTest, FailingBuildersAreLoggedWithTemplateAndBuilderAndGiveNull) {
    BuilderGuard none("None", [](const nlohmann::json&, GameObject*) { return nullptr; });
    BuilderGuard throws("Throws", [](const nlohmann::json& parameters, GameObject*) -> GameObject* {
        // The lookup throws before Create is called, so no half-built object is left over.
        return GameObject::Create(parameters.at("missing").get<std::string>());
    });
    // An int is not a std::exception, so only a catch-all handler stops it.
    BuilderGuard throwsAnything("ThrowsInt",
                                [](const nlohmann::json&, GameObject*) -> GameObject* { throw 7; });
    for (const std::string builder : {"Unknown", "None", "Throws", "ThrowsInt"}) {
        // Cleared each turn so that the count and the last message belong to this builder alone.
        log.Clear();
        EXPECT_EQ(Templates::Instantiate({"broken", builder, {}}, parent), nullptr) << builder;
        ASSERT_EQ(log.Count(LogType::ERROR), 1u) << builder;
        const std::string& text = log.messages().back().text;
        EXPECT_NE(text.find("'broken'"), std::string::npos) << text;
        EXPECT_NE(text.find("'" + builder + "'"), std::string::npos) << text;
    }
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(TemplatesTest, RegisteringANameAgainReplacesTheBuilderWithAWarning) {
    BuilderGuard first("Twice", [](const nlohmann::json&, GameObject* under) {
        return GameObject::Create("first", under);
    });
    BuilderGuard second("Twice", [](const nlohmann::json&, GameObject* under) {
        return GameObject::Create("second", under);
    });
    EXPECT_EQ(log.Count(LogType::WARNING), 1u);
    EXPECT_EQ(Templates::Instantiate({"t", "Twice", {}}, parent)->name(), "second");
    // One call frees the name entirely: the replaced first builder does not come back. Both guards
    // still unregister the same name afterwards.
    Templates::Unregister("Twice");
    EXPECT_FALSE(Templates::Has("Twice"));
}

}  // namespace
}  // namespace engine
