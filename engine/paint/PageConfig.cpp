#include "engine/paint/PageConfig.h"

#include "engine/platform/Paths.h"
#include "engine/platform/SafeFile.h"

namespace engine {

std::filesystem::path PageConfig::IconSavePath() const {
    const std::filesystem::path folder = Paths::dataFolder() / kIconFolder;
    // A folder that cannot be made shows later as a thumbnail that cannot be saved.
    std::string ignored;
    static_cast<void>(SafeFile::MakeFolder(folder, ignored));
    return folder / (UniqueId + kIconExtension);
}

Vector2 PageConfig::GetSize() const {
    if (StartImage) {
        return {static_cast<float>(StartImage->width()), static_cast<float>(StartImage->height())};
    }
    return {1, 1};
}

}  // namespace engine
