#pragma once
// The ITEM family: bundle addresses, popup instances and scene bundles.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/net/AbstractBuffer.h"
#include "protocol/PopupView.h"

namespace game {

class ItemBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::ITEM;

    // What the buffer needs from the book configuration and the screen, handed over once by
    // whoever creates the services, so that the server link reaches into neither.
    struct Hooks {
        // A book whose address is never asked of the server.
        std::function<bool(const std::string& bookName)> isPackagedBook;
        // The address answered without the server; none while there is no configuration.
        std::function<std::optional<std::string>(const std::string& bookName)> localBundleUrl;
        // The screen class suffix of the bundle names.
        std::function<std::string()> resolutionSuffix;
    };
    static inline Hooks hooks;

    ItemBuffer();

    static void GetPopupInstances(const std::vector<protocol::POPUP_TYPE>& types);
    static void BundleLoaded(const std::string& bundle);
    static void RequestBundleURL(const std::string& bookName);
    static void RequestBundleURLs(const std::vector<std::string>& bookNames);
};

}  // namespace game
