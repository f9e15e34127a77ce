/*
 * Lets a test play both sides of the support conversation: it taps through the popup, reads what
 * the game sent and feeds back replies. Outgoing envelopes are unpacked into one record, which
 * tests read directly when the payload matters or drain as bare command numbers. The popup has to
 * be shown before a list is answered, and frames must pass before rows are tapped or measured.
 */
#pragma once
// The support popup in a plain scene with the game's real popup templates, the commands it
// sends recorded, and the server's answers broadcast by the test as the support buffer would.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/support/SupportPopupController.h"
#include "protocol/BugReportView.h"
#include "tests/game/popups/PopupFixture.h"

namespace game {

class SupportFixture : public PopupFixture {
protected:
    // The payload stays the raw string from the envelope, for example "5" for a request's id, or
    // the text of a JSON array.
    struct Sent {
        int command = 0;
        std::string data;
    };

    void SetUp() override {
        PopupFixture::SetUp();
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE, [this](const std::string& envelope) {
                // An envelope without a command number or with data that is not a string throws
                // here.
                const auto json = nlohmann::json::parse(envelope);
                sent.push_back({json.at("command").get<int>(), json.at("data").get<std::string>()});
            });
    }

    // The tests list requests of status 0 and 1 as open and those of status 2 as closed. The
    // default time is shown as 14:07 05.03.
    static protocol::ComplaintView Request(int id, std::string topic, int status,
                                           std::string time = "2021-03-05T14:07:00") {
        return {id, std::move(topic), status, std::move(time)};
    }
    static protocol::BugReportView Report(std::vector<protocol::ComplaintView> opened,
                                          std::vector<protocol::ComplaintView> closed,
                                          bool canCreate = true) {
        return {std::move(opened), std::move(closed), canCreate};
    }

    SupportPopupController& Support() {
        return *Popup(protocol::PopupType::SUPPORT)->GetComponent<SupportPopupController>();
    }
    void ShowSupport() {
        Popups().ShowPopup(protocol::PopupType::SUPPORT);
        input.Frame();
    }
    // The server's list, and the frames the list needs to lay its rows out.
    void Answer(const protocol::BugReportView& report) {
        Messenger<std::optional<protocol::BugReportView>>::Broadcast(
            protocol::SUPPORT_COMMAND::GET_BUGREPORT, std::optional(report));
        Frames(3);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input.Frame();
        }
    }

    // Commands sent since the last call, by number.
    std::vector<int> TakeCommands() {
        std::vector<int> commands;
        // Keeps the order of sending but loses the payloads, so a test that checks data must read
        // the record before calling this.
        for (const Sent& s : sent) {
            commands.push_back(s.command);
        }
        sent.clear();
        return commands;
    }

    // False for an object that does not exist as well as for a hidden one, so a negative check
    // does not tell the two apart.
    static bool Active(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object && object->activeInHierarchy();
    }
    static engine::RectTransform& RectNamed(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return static_cast<engine::RectTransform&>(object->transform());
    }
    static engine::InputField& FieldNamed(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<engine::InputField>();
    }
    // The middle in world coordinates, which is where a drag can start.
    static engine::Vector2 Centre(const std::string& name) {
        const engine::Rect r = RectNamed(name).WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // Written out here, so that a changed number on the game's side makes a test fail.
    static constexpr int kGetBugReport = 3001;
    static constexpr int kGetDetail = 3002;
    static constexpr int kAddComplaint = 3003;
    static constexpr int kAddAnswer = 3004;
    static constexpr int kClose = 3005;
    static constexpr int kDelete = 3012;

    std::vector<Sent> sent;
};

}  // namespace game
