/*
 * Runs a small app for popup tests, with an event system, two scenes and one set of popup services
 * made with the first scene. Answers from outside are fixed here: the year, the connectivity, and
 * the opening of addresses, which only adds them to a list. Tests act through Tap and TypeYear,
 * which send input at screen positions, and read the outcome with Shown.
 */
#pragma once
// Two plain scenes with a canvas each and the game's popup services as the start scene makes
// them, the real popup templates included, with a checker whose answers the test sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/app/PopupTemplates.h"
#include "game/core/MessengerInternal.h"
#include "game/net/InternetChecker.h"
#include "game/popups/AgeCheckPopupController.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupManagerLight.h"
#include "game/popups/PopupsInfoStorage.h"
#include "game/ui/UiLayout.h"
#include "support/InputPump.h"
#include "support/LogCapture.h"
#include "support/PackageTables.h"

namespace game {

class PopupFixture : public ::testing::Test {
protected:
    static constexpr int kFirstScene = 0;
    static constexpr int kSecondScene = 1;
    // The age gate's present year, fixed so that ages do not shift with the calendar: 2010 gives
    // 14 and 1980 gives 44 on any day the tests run.
    static constexpr int kYear = 2024;

    void SetUp() override {
        MessengerInternal::Reset();
        UsePackageTablesInEnglish();
        AgeCheckPopupController::currentYear = [] { return kYear; };
        engine::UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
        auto* events = engine::GameObject::Create("EventSystem");
        engine::GameObject::DontDestroyOnLoad(events);
        events->AddComponent<engine::EventSystem>();
        for (int index : {kFirstScene, kSecondScene}) {
            app.scenes().Register(index, "Scene" + std::to_string(index), [this](engine::Scene&) {
                UiLayout::ScreenCanvas({2048, 1536})->SetActive(true);
                BuildServices();
            });
        }
        ASSERT_TRUE(app.scenes().LoadScene(kFirstScene));
        input.Frame();
        input.Frame();
        // Never woken, so that no probe runs: the test gives the answers.
        auto* checkerObject = engine::GameObject::Create("InternetChecker");
        checkerObject->SetActive(false);
        engine::GameObject::DontDestroyOnLoad(checkerObject);
        checker = checkerObject->AddComponent<InternetChecker>();
        // Set by hand, as the component is never woken.
        InternetChecker::Instance = checker;
        SetOnline(true, true);
    }
    // The address handler holds this fixture, and GoogleTest makes a new fixture for each test, so
    // a handler left behind would point at a destroyed object. The scenes are unloaded first,
    // while the hooks still stand.
    void TearDown() override {
        app.scenes().UnloadAll();
        InternetChecker::Instance = nullptr;
        AgeCheckPopupController::currentYear = nullptr;
        engine::UrlOpener::SetHandler(nullptr);
        MessengerInternal::Reset();
    }

    void SetOnline(bool internet, bool server) {
        checker->availableInternet = internet;
        checker->availableServer = server;
    }

    // Made once, like the start scene's services; they outlive every scene.
    void BuildServices() {
        // Both scenes' builders call this; the second load finds the instance and keeps the first
        // set.
        if (PopupManagerLight::Instance) {
            return;
        }
        auto* object = engine::GameObject::Create("PopupManager");
        // Inactive while its components are added, so that they wake with their lists already
        // filled.
        object->SetActive(false);
        object->AddComponent<PopupsInfoStorage>()->popupsInfoList =
            PopupTemplates::DefaultPriorities();
        object->AddComponent<PopupManager>();
        object->AddComponent<PopupManagerLight>()->popups = PopupTemplates::Register();
        object->SetActive(true);
    }

    static PopupManagerLight& Popups() { return *PopupManagerLight::Instance; }

    static engine::GameObject* Popup(protocol::PopupType type) {
        const auto found = Popups().popupsCache.find(type);
        // Null both for a type without an entry and for an entry whose object is gone; Shown takes
        // either as not shown.
        return found == Popups().popupsCache.end() ? nullptr : found->second.Get();
    }
    static bool Shown(protocol::PopupType type) {
        engine::GameObject* popup = Popup(type);
        return popup && popup->activeInHierarchy();
    }

    // A tap in the middle of the named object, as a finger would give it.
    void Tap(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name;
        // The input goes to a point, not to the object: with x 100 and width 50 the tap lands at
        // 125. A popup lying over that point would take it instead.
        const engine::Rect r = static_cast<engine::RectTransform&>(object->transform()).WorldRect();
        input.Tap({r.x + r.width / 2, r.y + r.height / 2});
        input.Frame();
    }
    void TypeYear(const std::string& year) {
        for (char digit : year) {
            Tap(std::string("AgeDigit:") + digit);
        }
    }

    LogCapture log;
    // Declared before input, which refers to it, so it is built first and destroyed after it.
    engine::Application app;
    InputPump input{app};
    InternetChecker* checker = nullptr;
    std::vector<std::string> opened;
};

}  // namespace game
