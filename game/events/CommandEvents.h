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

template <>
struct EventCatalogue<LOGIN_COMMAND> {
    static consteval EventPayload PayloadOf(LOGIN_COMMAND e) {
        switch (e) {
            case LOGIN_COMMAND::CONNECT_SUCCESS:
                return Carries<>();
            case LOGIN_COMMAND::LOGIN:
            case LOGIN_COMMAND::REGISTRATION:
            case LOGIN_COMMAND::LOGIN_FAIL:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<USER_COMMAND> {
    static consteval EventPayload PayloadOf(USER_COMMAND e) {
        switch (e) {
            case USER_COMMAND::LOGIN_SUCCESS:
                return Carries<>();
            case USER_COMMAND::UPDATE_USER_ID:
                return Carries<int32_t>();
            case USER_COMMAND::ONE_SIGNAL_INFO:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<SUPPORT_COMMAND> {
    static consteval EventPayload PayloadOf(SUPPORT_COMMAND e) {
        switch (e) {
            case SUPPORT_COMMAND::GET_BUGREPORT:
                return Carries<std::optional<BugReportView>>();
            case SUPPORT_COMMAND::GET_COMPLAINT_DETAIL:
                return Carries<std::optional<ComplaintDetailView>>();
            case SUPPORT_COMMAND::ADD_NEW_COMPLAINT:
                return Carries<bool>();
            case SUPPORT_COMMAND::ADD_NEW_ANSWER:
                return Carries<std::optional<ComplaintMessageView>>();
            case SUPPORT_COMMAND::CLOSE_COMPLAINT:
                return Carries<bool>();
            case SUPPORT_COMMAND::DELETE_COMPLAINT:
                return Carries<bool>();
            case SUPPORT_COMMAND::UNKNOWN:
            case SUPPORT_COMMAND::GET_NEWS:
            case SUPPORT_COMMAND::ADD_COMMENT:
            case SUPPORT_COMMAND::GET_COMMENTS:
            case SUPPORT_COMMAND::INTERVIEW_VOTE:
            case SUPPORT_COMMAND::INTERVIEW_UPDATE:
            case SUPPORT_COMMAND::UPDATE_NEWS:
            case SUPPORT_COMMAND::GET_FB_POPUP_LEVEL:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<ITEM_COMMAND> {
    static consteval EventPayload PayloadOf(ITEM_COMMAND e) {
        switch (e) {
            case ITEM_COMMAND::ASSET_BUNDLES:
                return Carries<std::optional<std::vector<std::string>>>();
            case ITEM_COMMAND::GET_POPUP_INSTANCES:
                return Carries<std::optional<std::vector<PopupView>>>();
            case ITEM_COMMAND::BUNDLE_LOADED:
                return Carries<>();
            case ITEM_COMMAND::SCENES:
                return Carries<std::optional<std::vector<SceneBundleInfo>>>();
            case ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE:
                return Carries<std::string>();
            case ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES:
                return Carries<std::optional<std::vector<std::string>>>();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<INFO_COMMAND> {
    static consteval EventPayload PayloadOf(INFO_COMMAND e) {
        switch (e) {
            case INFO_COMMAND::BOOK_INFO:
                return Carries<std::optional<BookInfo>>();
            case INFO_COMMAND::BOOKS_INFO:
                return Carries<std::optional<std::vector<BookInfo>>>();
            case INFO_COMMAND::BOOKS_NAMES:
                return Carries<std::optional<std::vector<std::string>>>();
            case INFO_COMMAND::PALETTE_DATA:
                return Carries<std::optional<PaletteDataView>>();
            case INFO_COMMAND::ONE_SIGNAL_SETTINGS:
                return Carries<std::optional<OneSignalSettingsView>>();
            case INFO_COMMAND::POPUP_INFO:
                return Carries<std::optional<std::vector<PopupInfoView>>>();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<DEV_COMMAND> {
    static consteval EventPayload PayloadOf(DEV_COMMAND e) {
        switch (e) {
            case DEV_COMMAND::GET_LOCALIZATION:
                return Carries<std::string>();
            case DEV_COMMAND::CHECK_VERSION:
                return Carries<bool>();
            case DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE:
                return Carries<std::string>();
            case DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP:
                return Carries<bool>();
            case DEV_COMMAND::TUTORIAL:
                return Carries<bool>();
            case DEV_COMMAND::HELPER:
                return Carries<bool>();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<USAGE_COMMAND> {
    static consteval EventPayload PayloadOf(USAGE_COMMAND e) {
        switch (e) {
            case USAGE_COMMAND::RECIEVE_NEW_STATISTICS:
            case USAGE_COMMAND::RECEIVE_STAT_ACTIONS:
            case USAGE_COMMAND::USER_COLORING_SESSION:
            case USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS:
                return NotOnTheBus();
        }
        return NotOnTheBus();
    }
};
