#pragma once
// The fuzz targets by name. Each target file registers its body here, so that a libFuzzer
// program (one target) and the corpus replay test (all of them) run the same code.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

class FuzzRegistry {
public:
    using Body = std::function<void(std::span<const uint8_t> input)>;

    // Returns true, so that a target can register from a namespace-scope initializer.
    static bool Add(const std::string& name, Body body) {
        Targets()[name] = std::move(body);
        return true;
    }

    static std::map<std::string, Body>& Targets() {
        static std::map<std::string, Body> targets;
        return targets;
    }
};
