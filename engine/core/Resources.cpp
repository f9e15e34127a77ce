/*
 * Keeps shared, read-only templates in a map by path; a caller holding a loaded one keeps it alive
 * after it is replaced or removed.
 */
#include "engine/core/Resources.h"

#include <utility>

namespace engine {

void Resources::Add(const std::string& path, Template templ) {
    templates_[path] = std::make_shared<const Template>(std::move(templ));
}

void Resources::Remove(const std::string& path) {
    templates_.erase(path);
}

std::shared_ptr<const Template> Resources::Load(const std::string& path) {
    auto found = templates_.find(path);
    return found == templates_.end() ? nullptr : found->second;
}

}  // namespace engine
