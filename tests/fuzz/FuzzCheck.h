#pragma once
// A property a fuzz target checks: when it fails, the run stops with the reason, and libFuzzer
// keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

class FuzzCheck {
public:
    static void That(bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "fuzz check failed: %s\n", what);
            std::abort();
        }
    }
};
