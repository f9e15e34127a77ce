#pragma once
// The troubleshooting log: every log message of the run appended to a text file in the data
// folder, with secrets masked, and a popup that tells where the file is. The file is bounded:
// past maxFileBytes it becomes the one older file ("Troubleshooting_file.1.txt") and a new
// one starts.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class DebugLoggerScript : public engine::Component {
public:
    static inline DebugLoggerScript* Instance = nullptr;
    static constexpr const char* kFileName = "Troubleshooting_file.txt";
    static constexpr const char* kPopupTitle = "Copy & send us this file after gaming session:";

    // Set with the scene.
    bool isLoggerOn = true;
    uintmax_t maxFileBytes = 2 * 1024 * 1024;

    // The file's full path; empty until the logger is on.
    const std::filesystem::path& filePath() const { return filePath_; }

    // True when the popup is shown.
    bool ShowDebugPopupWithFileInfo();
    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   engine::LogType type);
    void WriteToFile(const std::filesystem::path& path, const std::string& log);

    // The entry of one message, as the file holds it.
    static std::string Entry(const std::string& logString, const std::string& stackTrace,
                             engine::LogType type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Append(const std::filesystem::path& path, std::string text, std::string& error);
    static engine::Routine KeepPopupText(engine::Ref<DebugLoggerScript> self,
                                         engine::Ref<engine::GameObject> popup);

    std::filesystem::path filePath_;
    engine::RoutineHandle popupRoutine_;
    int logListener_ = 0;
    // A message logged while an entry is written (the write's own failure among them) is not
    // written, or every failure would log another.
    bool writing_ = false;
    bool writeFailed_ = false;
};

}  // namespace game
