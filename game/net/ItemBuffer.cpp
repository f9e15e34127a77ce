/*
 * Sends the requests of the ITEM command family and registers the payload types of their answers.
 * Most requests go straight to the server, but a single book's bundle address can also be answered
 * locally through hooks. That local answer is broadcast under the same command as the server's, so
 * listeners need one handler for both.
 */
#include "game/net/ItemBuffer.h"

#include "game/core/Messenger.h"
#include "game/net/BufferExtension.h"
#include "game/net/InternetChecker.h"
#include "protocol/SceneBundleInfo.h"

namespace game {

ItemBuffer::ItemBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::ASSET_BUNDLES, std::vector<std::string>>(
        *this);
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::GET_POPUP_INSTANCES,
                                std::vector<protocol::PopupView>>(*this);
    // Registered without a payload, although the request of the same command carries the bundle
    // name.
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::BUNDLE_LOADED>(*this);
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::SCENES,
                                std::vector<protocol::SceneBundleInfo>>(*this);
    BufferExtension::AddStringCommand<protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE>(*this);
    BufferExtension::AddCommand<protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES,
                                std::vector<std::string>>(*this);
}

void ItemBuffer::GetPopupInstances(const std::vector<protocol::POPUP_TYPE>& types) {
    BufferExtension::Send(commandF, protocol::ITEM_COMMAND::GET_POPUP_INSTANCES, types);
}

void ItemBuffer::BundleLoaded(const std::string& bundle) {
    BufferExtension::Send(commandF, protocol::ITEM_COMMAND::BUNDLE_LOADED, bundle);
}

void ItemBuffer::RequestBundleURL(const std::string& bookName) {
    // A missing checker counts as unreachable and leads to the local answer.
    const bool reachable =
        InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable();
    if (!reachable || hooks.isPackagedBook(bookName)) {
        // Answered as the server would, so the configuration store cannot tell the difference.
        if (const std::optional<std::string> url = hooks.localBundleUrl(bookName)) {
            Messenger<std::string>::Broadcast(protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE, *url);
        }
        // Ends here even when no local URL was found; in that case nothing is broadcast or sent.
        return;
    }
    // The server gets the name with the resolution suffix, while the hooks above get the plain
    // book name.
    BufferExtension::Send(commandF, protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
                          bookName + hooks.resolutionSuffix());
}

void ItemBuffer::RequestBundleURLs(const std::vector<std::string>& bookNames) {
    const std::string suffix = hooks.resolutionSuffix();
    // Works on a copy, as the caller's list is const. With a suffix of "_x", "Farm" is requested
    // as "Farm_x". Unlike the single request, this one neither checks reachability nor answers
    // locally.
    std::vector<std::string> bundleNames = bookNames;
    for (std::string& name : bundleNames) {
        name += suffix;
    }
    BufferExtension::Send(commandF, protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES,
                          bundleNames);
}

}  // namespace game
