#pragma once
// A level: its road (path, mesh, ground), distances, start and finish settings, finish object and
// fog, read from levels/NAME.json and turned into the level's template. The road is checked here
// and meshed when the template builds a level (LevelRoad.h).

#include <memory>
#include <string>

#include "authoring/ContentDrawing.h"
#include "authoring/assets/LevelLayout.h"
#include "engine/content/ContentNode.h"

namespace engine {
class Template;
}

namespace authoring {

class ContentFiles;

/// A level's template and how it is laid out.
struct LevelRead {
    std::shared_ptr<const engine::Template> prefab;
    LevelLayout layout;
};

/// The level in `node`, whose id is `id` (its file name); problems go to the report, and the
/// result is only usable when there are none.
[[nodiscard]] LevelRead ReadLevel(const engine::ContentNode& node, const std::string& id, ContentFiles& files,
                                  ContentDrawing drawing);

}  // namespace authoring
