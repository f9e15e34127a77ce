#include "game/device/PermissionAsker.h"

#include "engine/platform/Gallery.h"
#include "game/core/Messenger.h"

namespace game {

void PermissionAsker::Start() {
    Messenger<>::AddListener(PERMISSION_EVENT::ASK_GALLERY,
                             Messenger<>::Handler::Bind(this, &PermissionAsker::AskGallery),
                             gameObject());
}

void PermissionAsker::AskGallery() {
    if (!isPermissionGranted(kGalleryPermission)) {
        static_cast<void>(engine::Gallery::RequestWritePermission());
    }
}

bool PermissionAsker::isPermissionGranted(const std::string& perm) {
    return perm == kGalleryPermission &&
           engine::Gallery::CheckWritePermission() == engine::GalleryPermission::Granted;
}

}  // namespace game
