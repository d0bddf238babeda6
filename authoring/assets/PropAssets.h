#pragma once
// The plain objects that levels place (props/NAME.json: the finish) and that the game creates by
// name (effects/NAME.json: the chain reaction's fire): an object tree with the few game parts such
// an object can carry.

#include <memory>
#include <string>

#include "engine/content/ContentNode.h"

namespace engine {
class Template;
}

namespace authoring {

/// The prop in `node`: its object, and optionally a solid box that bounces knocked-away cars up.
[[nodiscard]] std::shared_ptr<const engine::Template> ReadProp(const engine::ContentNode& node,
                                                               const std::string& name);
/// The effect in `node`: its object, which removes itself `destroyAfter` seconds after it appears.
[[nodiscard]] std::shared_ptr<const engine::Template> ReadEffect(const engine::ContentNode& node,
                                                                 const std::string& name);

}  // namespace authoring
