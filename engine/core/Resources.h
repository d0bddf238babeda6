#pragma once
// Named resources: templates that game code loads by name at run time.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"

namespace engine {

class Resources {
public:
    /// Registers (or replaces) a template under its own name.
    void Add(std::shared_ptr<const Template> resource);
    /// The template with this name, or nullptr.
    [[nodiscard]] const Template* Load(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> _templates;
};

}  // namespace engine
