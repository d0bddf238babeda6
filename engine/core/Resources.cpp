/*
 * Stores templates by name and lends out pointers to them without passing on ownership.
 */
#include "engine/core/Resources.h"

namespace engine {

void Resources::Add(std::shared_ptr<const Template> resource) {
    // Taken before the move below, which leaves resource null.
    const std::string name = resource->Name();
    _templates[name] = std::move(resource);
}

const Template* Resources::Load(std::string_view name) const {
    const auto found = _templates.find(name);
    return found == _templates.end() ? nullptr : found->second.get();
}

}  // namespace engine
