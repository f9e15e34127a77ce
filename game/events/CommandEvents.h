/*
 * Gives the protocol's command enums their bus payloads, with one EventCatalogue specialization
 * for each of seven enums. PayloadOf is consteval, so the answer for a command is settled during
 * compilation. A command is answered either by Carries with its exact argument types or by
 * NotOnTheBus. The enums are declared outside this header, so a command added to one of them needs
 * a case here before it can carry anything; until then it ends at the return after the switch.
 */
#pragma once
// What the command buffers broadcast under each command's own key once its data is read: a
// record or list as std::optional (none for empty data or null), a scalar as itself. Commands
// the game only sends are not on the bus.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/EventCatalogue.h"
#include "protocol/BookInfo.h"
#include "protocol/BugReportView.h"
#include "protocol/CommandEnums.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/ComplaintMessageView.h"
#include "protocol/OneSignalSettingsView.h"
#include "protocol/PaletteDataView.h"
#include "protocol/PopupInfoView.h"
#include "protocol/PopupView.h"
#include "protocol/SceneBundleInfo.h"

namespace game {

// CONNECT_SUCCESS is the one login command on the bus. Its Carries<>() means an event without
// arguments, which is not the same as NotOnTheBus().
template <>
struct EventCatalogue<protocol::LOGIN_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::LOGIN_COMMAND e) {
        switch (e) {
            case protocol::LOGIN_COMMAND::CONNECT_SUCCESS:
                return Carries<>();
            case protocol::LOGIN_COMMAND::LOGIN:
            case protocol::LOGIN_COMMAND::REGISTRATION:
            case protocol::LOGIN_COMMAND::LOGIN_FAIL:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<protocol::USER_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::USER_COMMAND e) {
        switch (e) {
            case protocol::USER_COMMAND::LOGIN_SUCCESS:
                return Carries<>();
            case protocol::USER_COMMAND::UPDATE_USER_ID:
                return Carries<int32_t>();
            // ONE_SIGNAL_INFO has no payload here; the command that carries a
            // OneSignalSettingsView is INFO_COMMAND::ONE_SIGNAL_SETTINGS.
            case protocol::USER_COMMAND::ONE_SIGNAL_INFO:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

// The answers come in two forms: a view that may be absent is a std::optional, while adding,
// closing or deleting a complaint yields a plain bool, which has no third state for missing data.
template <>
struct EventCatalogue<protocol::SUPPORT_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::SUPPORT_COMMAND e) {
        switch (e) {
            case protocol::SUPPORT_COMMAND::GET_BUGREPORT:
                return Carries<std::optional<protocol::BugReportView>>();
            case protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL:
                return Carries<std::optional<protocol::ComplaintDetailView>>();
            case protocol::SUPPORT_COMMAND::ADD_NEW_COMPLAINT:
                return Carries<bool>();
            case protocol::SUPPORT_COMMAND::ADD_NEW_ANSWER:
                return Carries<std::optional<protocol::ComplaintMessageView>>();
            case protocol::SUPPORT_COMMAND::CLOSE_COMPLAINT:
                return Carries<bool>();
            case protocol::SUPPORT_COMMAND::DELETE_COMPLAINT:
                return Carries<bool>();
            // These eight give the same result as the closing return, but listing them keeps a
            // compiler's check for unhandled enumerators useful.
            case protocol::SUPPORT_COMMAND::UNKNOWN:
            case protocol::SUPPORT_COMMAND::GET_NEWS:
            case protocol::SUPPORT_COMMAND::ADD_COMMENT:
            case protocol::SUPPORT_COMMAND::GET_COMMENTS:
            case protocol::SUPPORT_COMMAND::INTERVIEW_VOTE:
            case protocol::SUPPORT_COMMAND::INTERVIEW_UPDATE:
            case protocol::SUPPORT_COMMAND::UPDATE_NEWS:
            case protocol::SUPPORT_COMMAND::GET_FB_POPUP_LEVEL:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

// In the optional lists, no value and a list of zero elements are two different states, so a
// listener has to test the optional before it reads the vector.
template <>
struct EventCatalogue<protocol::ITEM_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::ITEM_COMMAND e) {
        switch (e) {
            case protocol::ITEM_COMMAND::ASSET_BUNDLES:
                return Carries<std::optional<std::vector<std::string>>>();
            case protocol::ITEM_COMMAND::GET_POPUP_INSTANCES:
                return Carries<std::optional<std::vector<protocol::PopupView>>>();
            case protocol::ITEM_COMMAND::BUNDLE_LOADED:
                return Carries<>();
            case protocol::ITEM_COMMAND::SCENES:
                return Carries<std::optional<std::vector<protocol::SceneBundleInfo>>>();
            // One plain string, while GET_ALL_BOOK_ASSET_BUNDLES below carries an optional list,
            // so the two commands differ in argument type as well as in key.
            case protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE:
                return Carries<std::string>();
            case protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES:
                return Carries<std::optional<std::vector<std::string>>>();
        }
        return NotOnTheBus();
    }
};

// Each payload here is optional. BOOK_INFO holds a single record and BOOKS_INFO a list of the same
// type, but POPUP_INFO is a list in spite of its singular name.
template <>
struct EventCatalogue<protocol::INFO_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::INFO_COMMAND e) {
        switch (e) {
            case protocol::INFO_COMMAND::BOOK_INFO:
                return Carries<std::optional<protocol::BookInfo>>();
            case protocol::INFO_COMMAND::BOOKS_INFO:
                return Carries<std::optional<std::vector<protocol::BookInfo>>>();
            case protocol::INFO_COMMAND::BOOKS_NAMES:
                return Carries<std::optional<std::vector<std::string>>>();
            case protocol::INFO_COMMAND::PALETTE_DATA:
                return Carries<std::optional<protocol::PaletteDataView>>();
            case protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS:
                return Carries<std::optional<protocol::OneSignalSettingsView>>();
            case protocol::INFO_COMMAND::POPUP_INFO:
                return Carries<std::optional<std::vector<protocol::PopupInfoView>>>();
        }
        return NotOnTheBus();
    }
};

// Scalars only, two strings and four bools. Commands of the same type can be told apart only by
// their key, not by what they carry.
template <>
struct EventCatalogue<protocol::DEV_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::DEV_COMMAND e) {
        switch (e) {
            case protocol::DEV_COMMAND::GET_LOCALIZATION:
                return Carries<std::string>();
            case protocol::DEV_COMMAND::CHECK_VERSION:
                return Carries<bool>();
            case protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE:
                return Carries<std::string>();
            case protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP:
                return Carries<bool>();
            case protocol::DEV_COMMAND::TUTORIAL:
                return Carries<bool>();
            case protocol::DEV_COMMAND::HELPER:
                return Carries<bool>();
        }
        return NotOnTheBus();
    }
};

// No usage command is on the bus, so the listed cases and the closing return agree. A command that
// should be broadcast has to leave the shared group and get its own Carries.
template <>
struct EventCatalogue<protocol::USAGE_COMMAND> {
    static consteval EventPayload PayloadOf(protocol::USAGE_COMMAND e) {
        switch (e) {
            case protocol::USAGE_COMMAND::RECIEVE_NEW_STATISTICS:
            case protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS:
            case protocol::USAGE_COMMAND::USER_COLORING_SESSION:
            case protocol::USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS:
            case protocol::USAGE_COMMAND::USAGE_RECEIVED:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
