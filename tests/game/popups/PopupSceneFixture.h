#pragma once
// The game's popups over a test canvas, with the services the child data form and the age gate
// talk to: preferences, the game counters, the statistics collector (storing, since no link is
// logged in), the popups' default priorities and a connectivity checker whose state the test sets.
// Taps go to objects by name, as a child's would.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/ScreenObjects.h"
#include "game/app/PopupTemplates.h"
#include "game/net/InternetChecker.h"
#include "game/popups/AgeCheckPopupController.h"
#include "game/popups/PopupManagerLight.h"
#include "game/popups/PopupsInfoStorage.h"
#include "game/stats/GameTrackerManager.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "game/storage/db.h"
#include "support/PackageTables.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

class PopupSceneFixture : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        const std::filesystem::path package = engine::Paths::packageFolder();
        UsePackageTablesInEnglish();
        engine::Paths::SetPackageFolder(package);
        app->SetFixedFrameTime(1.0 / 60);
        AgeCheckPopupController::currentYear = [] { return 2024; };
        engine::UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });

        auto* services = engine::GameObject::Create("Services");
        services->SetActive(false);
        services->AddComponent<PrefsStorage>();
        services->AddComponent<GameTrackerManager>();
        services->AddComponent<StatInfoController>();
        services->AddComponent<PopupsInfoStorage>()->popupsInfoList =
            PopupTemplates::DefaultPriorities();
        services->SetActive(true);
        auto* checkerObject = engine::GameObject::Create("InternetChecker");
        checkerObject->SetActive(false);
        checker = checkerObject->AddComponent<InternetChecker>();
        InternetChecker::Instance = checker;
        SetReachable(true);

        auto* popupsObject = engine::GameObject::Create("PopupManagerLight");
        popupsObject->SetActive(false);
        popups = popupsObject->AddComponent<PopupManagerLight>();
        popups->popups = PopupTemplates::Register();
        ui->canvas->SetActive(true);
        popupsObject->SetActive(true);
        input->Frame();
    }
    void TearDown() override {
        CloseApp();
        InternetChecker::Instance = nullptr;
        AgeCheckPopupController::currentYear = nullptr;
        engine::UrlOpener::SetHandler(nullptr);
        UiSceneTest::TearDown();
    }

    void SetReachable(bool reachable) {
        checker->availableInternet = reachable;
        checker->availableServer = reachable;
    }

    engine::GameObject* Show(protocol::PopupType type) {
        engine::GameObject* popup = popups->ShowPopup(type);
        // The panel fits itself to the screen at the end of the frame.
        input->Frame();
        return popup;
    }

    // A tap in the middle of the visible object of that name; false when none is visible.
    bool Tap(const std::string& name) {
        const std::optional<engine::ScreenObjects::Entry> entry =
            engine::ScreenObjects::FindVisible(name);
        if (!entry) {
            return false;
        }
        input->Tap(entry->tapPoint);
        return true;
    }

    // Four digits on the gate's pad.
    void TypeYear(const std::string& year) {
        for (char digit : year) {
            ASSERT_TRUE(Tap(std::string("AgeDigit:") + digit)) << digit;
        }
    }

    // The parameters of each stored analytics event of that kind, after the session and time.
    static std::vector<std::vector<std::string>> StoredEvents(AMPLITUDE_EVENT_TYPE type) {
        std::vector<std::vector<std::string>> result;
        const std::string where =
            " FROM amplitude_events WHERE id = " + std::to_string(static_cast<int>(type));
        const int64_t count =
            std::stoll(db::ExecuteQueryWithAnswer("SELECT COUNT(*)" + where).value_or("0"));
        for (int64_t row = 0; row < count; ++row) {
            const std::optional<std::string> params = db::ExecuteQueryWithAnswer(
                "SELECT params" + where + " LIMIT 1 OFFSET " + std::to_string(row));
            const auto all =
                nlohmann::json::parse(params.value_or("[]")).get<std::vector<std::string>>();
            result.emplace_back(all.size() > 2 ? all.begin() + 2 : all.end(), all.end());
        }
        return result;
    }

    InternetChecker* checker = nullptr;
    PopupManagerLight* popups = nullptr;
    std::vector<std::string> opened;
};

}  // namespace game
