#pragma once
// A fixture that points the data and package folders at a fresh temporary folder, with a
// packaged database built from the schema, and forgets the prepared database around each test.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/storage/CreateSchemaStorage.h"
#include "game/storage/db.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

class DbTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        savedData_ = engine::Paths::dataFolder();
        savedPackage_ = engine::Paths::packageFolder();
        ASSERT_FALSE(root_.empty()) << "cannot create a temporary folder";
        std::string error;
        ASSERT_TRUE(engine::Paths::SetDataFolder(root_ / "data", error)) << error;
        std::filesystem::create_directories(root_ / "package");
        engine::Paths::SetPackageFolder(root_ / "package");
        RunSql(PackagedPath(), SchemaText());
        db::Reset();
    }

    void TearDown() override {
        db::Reset();
        // What the storage thread logged reaches this test's listeners rather than a later one's.
        engine::Log::DeliverPending();
        std::string error;
        if (!savedData_.empty()) {
            EXPECT_TRUE(engine::Paths::SetDataFolder(savedData_, error)) << error;
        }
        engine::Paths::SetPackageFolder(savedPackage_);
    }

    std::string DataPath() const { return (root_ / "data" / "db.bytes.db").string(); }
    std::string PackagedPath() const { return (root_ / "package" / "db.bytes.db").string(); }

    static std::string SchemaText() {
        std::string text;
        for (std::string_view chema : CreateSchemaStorage::chemas) {
            text += std::string(chema) + "\n";
        }
        return text;
    }

    // Runs SQL on the file directly, past db, to set up rows db would never write; after what
    // was posted to the storage thread before.
    static void RunSql(const std::string& path, const std::string& sql) {
        db::Flush();
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
        const std::string error = message != nullptr ? message : "";
        sqlite3_free(message);
        sqlite3_close_v2(connection);
        ASSERT_EQ(rc, SQLITE_OK) << error << "\n" << sql;
    }

    void RunSql(const std::string& sql) const { RunSql(DataPath(), sql); }

private:
    TemporaryFolder folder_{"colorbook-db"};

protected:
    const std::filesystem::path root_ = folder_.path();

private:
    std::filesystem::path savedData_;
    std::filesystem::path savedPackage_;
};

}  // namespace game
