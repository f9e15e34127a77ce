/*
 * Picks the output format from sox's help text; Detect has to come before extension and
 * OutputArguments, which otherwise stay at "wav".
 */
#include "builder/extras/SoxAudio.h"

#include "builder/extras/ProcessRunner.h"

namespace builder {

bool SoxAudio::Detect(SoxAudio& audio, std::string& error) {
    std::string help;
    if (!ProcessRunner::Run({"sox", "--help"}, &help, error)) {
        error = "sox is needed for the sounds and voice-overs: " + error;
        return false;
    }
    const size_t formats = help.find("AUDIO FILE FORMATS:");
    // A missing heading gives an empty line and so WAV. With no line break after it, the count is
    // just very large and substr cuts it short.
    const std::string line = formats == std::string::npos
                                 ? std::string()
                                 : help.substr(formats, help.find('\n', formats) - formats);
    audio.extension_ = line.find(" ogg ") != std::string::npos ? "ogg" : "wav";
    return true;
}

std::vector<std::string> SoxAudio::OutputArguments(const std::filesystem::path& file) const {
    // -t is needed because a path from PartOf ends in .part, which tells sox no type.
    return {"-t", extension_, "-r", "44100", "-c", "1", file.string()};
}

std::filesystem::path SoxAudio::PartOf(const std::filesystem::path& file) {
    return std::filesystem::path(file.string() + ".part");
}

}  // namespace builder
