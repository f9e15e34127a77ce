#pragma once
// The ITEM family: bundle addresses, popup instances and scene bundles.

#include <string>
#include <vector>

#include "game/net/AbstractBuffer.h"
#include "protocol/PopupView.h"

class ItemBuffer : public AbstractBuffer {
public:
    static constexpr COMMAND_FAMILY commandF = COMMAND_FAMILY::ITEM;

    ItemBuffer();

    static void GetPopupInstances(const std::vector<POPUP_TYPE>& types);
    static void BundleLoaded(const std::string& bundle);
    static void RequestBundleURL(const std::string& bookName);
    static void RequestBundleURLs(const std::vector<std::string>& bookNames);
};
