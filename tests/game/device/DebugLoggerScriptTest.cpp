#include "game/device/DebugLoggerScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SafeFile.h"
#include "game/core/MessengerInternal.h"
#include "game/net/LoginBuffer.h"
#include "tests/game/storage/PrefsTestFolder.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::Log;
using engine::LogType;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A logger over a data folder of its own, with the scene's values given before it wakes.
class DebugLoggerScriptTest : public ::testing::Test {
protected:
    void SetUp() override { MessengerInternal::Reset(); }
    void TearDown() override {
        engine::ApplicationInfo::SetDevelopmentBuild(false);
        MessengerInternal::Reset();
    }

    DebugLoggerScript* Create(bool on = true, uintmax_t maxBytes = 2 * 1024 * 1024) {
        auto* object = engine::GameObject::Create("DebugLoggerScript");
        object->SetActive(false);
        auto* logger = object->AddComponent<DebugLoggerScript>();
        logger->isLoggerOn = on;
        logger->maxFileBytes = maxBytes;
        object->SetActive(true);
        return logger;
    }
    std::filesystem::path File() const { return data.folder() / DebugLoggerScript::kFileName; }
    std::filesystem::path OlderFile() const { return data.folder() / "Troubleshooting_file.1.txt"; }

    PrefsTestFolder data;
    engine::Application app;
    LogCapture log;
};

TEST(DebugLoggerScriptEntry, NamesTheTypeAndMarksErrorsAndExceptions) {
    struct Case {
        LogType type;
        const char* stack;
        const char* entry;
    };
    const Case cases[] = {
        {LogType::WARNING, "", "Warning: abc\n"},
        {LogType::LOG, "", "Log: abc\n"},
        {LogType::ASSERT, "at f\n", "Assert: abc\nat f\n"},
        {LogType::ERROR, "at f\nat g\n", ">>>Error: abc\nat f\nat g\n"},
        {LogType::EXCEPTION, "", ">>>Exception: abc\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DebugLoggerScript::Entry("abc", c.stack, c.type), c.entry);
    }
}

TEST_F(DebugLoggerScriptTest, ASessionStartsWithItsMarkAndThePathThenEveryMessageFollows) {
    DebugLoggerScript* logger = Create();
    EXPECT_EQ(DebugLoggerScript::Instance, logger);
    EXPECT_EQ(logger->filePath(), File());
    EXPECT_TRUE(log.Contains(LogType::LOG, ">>>PATH=" + File().string()));
    Log::Warning("abc");
    Log::Error("bad");
    // A message from another thread arrives with the next frame.
    std::thread([] { Log::Info("from a worker"); }).join();
    app.Step(0.02);

    const std::string text = ReadText(File());
    const std::string start =
        "\n>>>>>NEW SESSION<<<<<\n\nLog: >>>PATH=" + File().string() + "\n\n\nWarning: abc\n\n\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\n>>>Error: bad\n"), std::string::npos);
    EXPECT_NE(text.find("\nLog: from a worker\n\n"), std::string::npos);

    // The next run appends its own session.
    logger->gameObject()->DestroyNow();
    EXPECT_EQ(DebugLoggerScript::Instance, nullptr);
    Log::Warning("after the end");
    Create();
    const std::string again = ReadText(File());
    EXPECT_EQ(again.find("after the end"), std::string::npos);
    EXPECT_EQ(Occurrences(again, ">>>>>NEW SESSION<<<<<"), 2u);
    EXPECT_EQ(again.substr(0, text.size()), text);
}

TEST_F(DebugLoggerScriptTest, OffWritesNothingAndShowsNoPopup) {
    DebugLoggerScript* logger = Create(false);
    Log::Warning("abc");
    EXPECT_FALSE(logger->ShowDebugPopupWithFileInfo());
    app.Step(0.02);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(log.CountContaining(LogType::LOG, ">>>PATH="), 0u);
    EXPECT_EQ(log.CountContaining(LogType::WARNING, "No popup"), 0u);
}

TEST_F(DebugLoggerScriptTest, ASecondLoggerWritesNothing) {
    Create();
    auto* object = engine::GameObject::Create("Second");
    object->AddComponent<DebugLoggerScript>();
    Log::Warning("once");
    EXPECT_EQ(Occurrences(ReadText(File()), "Warning: once"), 1u);
    EXPECT_EQ(Occurrences(ReadText(File()), ">>>>>NEW SESSION<<<<<"), 1u);
}

TEST_F(DebugLoggerScriptTest, TheFileIsBoundedByMovingItToTheOlderOne) {
    constexpr uintmax_t kBound = 1000;
    Create(true, kBound);
    const std::string line(60, 'x');
    for (int i = 0; i < 100; ++i) {
        Log::Info(line + std::to_string(i));
        ASSERT_LE(std::filesystem::file_size(File()), kBound) << "after message " << i;
    }
    ASSERT_TRUE(std::filesystem::exists(OlderFile()));
    EXPECT_LE(std::filesystem::file_size(OlderFile()), kBound);
    const std::string current = ReadText(File());
    const std::string older = ReadText(OlderFile());
    EXPECT_NE(current.find(line + "99\n"), std::string::npos);
    // Two files at most: the oldest messages are gone.
    EXPECT_EQ((current + older).find(line + "0\n"), std::string::npos);
    EXPECT_EQ(older.find(line + "99\n"), std::string::npos);

    Log::Info(std::string(3 * kBound, 'y'));
    EXPECT_LE(std::filesystem::file_size(File()), kBound) << "one entry larger than the bound";
    EXPECT_NE(ReadText(File()).find("Log: yyy"), std::string::npos);
}

TEST_F(DebugLoggerScriptTest, AddressCredentialsAndTheLoginValuesReachNeitherTheLogNorTheFile) {
    // Development builds log every command as it is sent, the login's values among them.
    engine::ApplicationInfo::SetDevelopmentBuild(true);
    Create();
    Log::Info("probe http://user:pa55@probe.example/health is down");
    LoginBuffer::Login("device-1234", "device-1234", "1.0.7", "Linux", "desktop",
                       protocol::DEVICE_TYPE::TABLET, std::nullopt);
    LoginBuffer::Registration("device-1234", "device-1234");
    ASSERT_EQ(log.CountContaining(LogType::WARNING, "LOGIN_COMMAND_LOGIN - "), 1u)
        << "the commands are no longer logged as this test expects";
    EXPECT_EQ(log.CountContaining(LogType::WARNING, "device-1234"), 0u)
        << "the log itself keeps the credentials";

    const std::string text = ReadText(File());
    EXPECT_EQ(text.find("pa55"), std::string::npos);
    EXPECT_NE(text.find("probe http://***@probe.example/health is down"), std::string::npos);
    EXPECT_EQ(text.find("device-1234"), std::string::npos);
    EXPECT_NE(text.find("LOGIN_COMMAND_LOGIN - [\"***\",\"***\",\"1.0.7\",\"Linux\""),
              std::string::npos);
    EXPECT_NE(text.find("LOGIN_COMMAND_REGISTRATION - [\"***\",\"***\"]"), std::string::npos);
}

TEST_F(DebugLoggerScriptTest, AFailedWriteIsLoggedOnceAndNotWrittenAgain) {
    DebugLoggerScript* logger = Create();
    const std::filesystem::path missing = data.folder() / "missing" / "file.txt";
    logger->WriteToFile(missing, "one");
    logger->WriteToFile(missing, "two");
    EXPECT_EQ(log.CountContaining(LogType::ERROR, "The troubleshooting file cannot be written"),
              1u);
    EXPECT_EQ(ReadText(File()).find("cannot be written"), std::string::npos);
    // The run goes on, and a later failure is told again once writing worked meanwhile.
    Log::Warning("still here");
    logger->WriteToFile(missing, "three");
    EXPECT_NE(ReadText(File()).find("Warning: still here"), std::string::npos);
    EXPECT_EQ(log.CountContaining(LogType::ERROR, "The troubleshooting file cannot be written"),
              2u);
}

TEST_F(DebugLoggerScriptTest, ALinkInTheFilesPlaceIsSetAsideNotFollowed) {
    const std::filesystem::path outside = data.folder() / "outside.txt";
    { std::ofstream(outside) << "keep"; }
    std::filesystem::create_symlink(outside, File());
    Create();
    Log::Warning("abc");
    EXPECT_EQ(ReadText(outside), "keep");
    EXPECT_TRUE(engine::SafeFile::IsRegularFile(File()));
    EXPECT_NE(ReadText(File()).find("Warning: abc"), std::string::npos);
}

}  // namespace

}  // namespace game
