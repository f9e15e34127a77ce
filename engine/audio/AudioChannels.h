#pragma once
// Hands out the mixer's channels, one owner each, so that every source has its own channels
// and nothing else can cut into them. The open mixer always has a channel for each one given.

namespace engine {

class AudioChannels {
public:
    static int Acquire();
    // Halts what still plays there.
    static void Release(int channel);
    // Grows the open mixer to the channels handed out; the mixer starts with only a few.
    static void Provide();
    static int acquiredCount();
};

}  // namespace engine
