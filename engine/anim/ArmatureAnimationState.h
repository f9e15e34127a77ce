#pragma once
// The playback of one animation on an armature, handed to whoever started it so that they can
// watch it or stop it. It stops playing when it has played its times, is stopped, is replaced
// by another animation or its armature goes away.

#include <cstdint>
#include <string>

namespace engine {

class ArmatureAnimationState {
public:
    ArmatureAnimationState(std::string name, int animationIndex, float duration, int playTimes,
                           uint64_t startFrame);

    const std::string& name() const { return name_; }
    bool isPlaying() const { return playing_; }
    // Whether it played all its times; an endless one never completes.
    bool isCompleted() const { return completed_; }
    // Keeps the pose it reached.
    void Stop() { playing_ = false; }

    // Seconds into the current repetition; the duration once completed.
    float currentTime() const;
    // Finished repetitions.
    int timesPlayed() const;
    // 0 for endless.
    int playTimes() const { return playTimes_; }
    float duration() const { return duration_; }

private:
    friend class Armature;

    // Moves the playhead on; the last repetition ends on the animation's last frame.
    void Advance(double seconds);

    std::string name_;
    int animationIndex_;
    float duration_;
    int playTimes_;
    // The frame it was started in; it moves from the next frame on.
    uint64_t startFrame_;
    double elapsed_ = 0;
    bool playing_ = true;
    bool completed_ = false;
};

}  // namespace engine
