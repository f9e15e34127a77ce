#include "game/net/ItemBuffer.h"

#include "game/content/SceneBundleInfo.h"
#include "game/core/Messenger.h"
#include "game/net/BufferExtension.h"
#include "game/net/InternetChecker.h"

ItemBuffer::ItemBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<std::vector<std::string>>(*this, ITEM_COMMAND::ASSET_BUNDLES);
    BufferExtension::AddCommand<std::vector<PopupView>>(*this, ITEM_COMMAND::GET_POPUP_INSTANCES);
    BufferExtension::AddCommand(*this, ITEM_COMMAND::BUNDLE_LOADED);
    BufferExtension::AddCommand<std::vector<SceneBundleInfo>>(*this, ITEM_COMMAND::SCENES);
    BufferExtension::AddStringCommand(*this, ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE);
    BufferExtension::AddCommand<std::vector<std::string>>(*this,
                                                          ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES);
}

void ItemBuffer::GetPopupInstances(const std::vector<POPUP_TYPE>& types) {
    BufferExtension::Send(commandF, ITEM_COMMAND::GET_POPUP_INSTANCES, types);
}

void ItemBuffer::BundleLoaded(const std::string& bundle) {
    BufferExtension::Send(commandF, ITEM_COMMAND::BUNDLE_LOADED, bundle);
}

void ItemBuffer::RequestBundleURL(const std::string& bookName) {
    const bool reachable =
        InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable();
    if (!reachable || hooks.isPackagedBook(bookName)) {
        // Answered as the server would, so the configuration store cannot tell the difference.
        if (const std::optional<std::string> url = hooks.localBundleUrl(bookName)) {
            Messenger<std::string>::Broadcast(ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE, *url);
        }
        return;
    }
    BufferExtension::Send(commandF, ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
                          bookName + hooks.resolutionSuffix());
}

void ItemBuffer::RequestBundleURLs(const std::vector<std::string>& bookNames) {
    const std::string suffix = hooks.resolutionSuffix();
    std::vector<std::string> bundleNames = bookNames;
    for (std::string& name : bundleNames) {
        name += suffix;
    }
    BufferExtension::Send(commandF, ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES, bundleNames);
}
