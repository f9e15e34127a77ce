#pragma once
// Object templates built into the application rather than shipped in a bundle, found by their
// resource path. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Template.h"

namespace engine {

class Resources {
public:
    // A second template under the same path replaces the first.
    static void Add(const std::string& path, Template templ);
    static void Remove(const std::string& path);
    // Null when nothing is registered under the path.
    static std::shared_ptr<const Template> Load(const std::string& path);

private:
    static inline std::map<std::string, std::shared_ptr<const Template>> templates_;
};

}  // namespace engine
