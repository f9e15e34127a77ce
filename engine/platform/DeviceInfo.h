#pragma once
// What the game may know about the device it runs on: a random install id (never a hardware
// id), the model name, the screen's size and density, the platform, version and build kind.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class DeviceInfo {
public:
    static constexpr int kDefaultScreenWidth = 2048;
    static constexpr int kDefaultScreenHeight = 1536;
    static constexpr float kDefaultDpi = 264;

    // The --device-id override when set, else the install id kept in the data folder's
    // "install_id" file: 32 lowercase hex characters made once from the system's random source.
    // A missing, empty or corrupt file gets a new id. When the file cannot be written the id
    // still holds for the rest of the run.
    static std::string deviceUniqueIdentifier();
    // An empty id removes the override.
    static void SetDeviceIdOverride(std::string id);
    // Forgets the id read from the data folder, as a restart would.
    static void ResetCache();

    // The machine's product name from the firmware tables, else "PC".
    static const std::string& deviceModel();
    // The model in the file: printable text, trimmed, at most a line; "PC" when there is none.
    static std::string ReadModel(const std::filesystem::path& file);

    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }
    static float dpi() { return dpi_; }
    static void SetScreen(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    static void SetDpi(float dpi) { dpi_ = dpi; }

    // Also the name of the platform's folder on the content server.
    static const std::string& platform();
    static const std::string& version();
    static bool isDevelopmentBuild();

private:
    static std::string LoadOrCreateId(const std::filesystem::path& folder);

    static inline std::mutex mutex_;
    static inline std::string override_;
    // The id and the data folder it belongs to.
    static inline std::optional<std::string> cachedId_;
    static inline std::filesystem::path cachedFolder_;

    static inline int screenWidth_ = kDefaultScreenWidth;
    static inline int screenHeight_ = kDefaultScreenHeight;
    static inline float dpi_ = kDefaultDpi;
};

}  // namespace engine
