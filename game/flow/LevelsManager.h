#pragma once
// The level templates in play order. Levels repeat from the first once the stored index passes
// the last; created levels are placed under this object.

#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"

namespace engine {
class Template;
}

class Level;

/// A level template and the id its Level carries (a template can't be inspected unbuilt).
struct LevelTemplate {
    const engine::Template* prefab = nullptr;
    std::string id;
};

class LevelsManager : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] const std::vector<LevelTemplate>& LevelPrefabs() const { return _levelPrefabs; }

    /// Builds the template at `index` modulo the template count, under this object; a negative
    /// index counts from the end, so every index names a template. Null (logged) when there are
    /// no templates or the template's root has no Level.
    Level* CreateLevel(int index);
    /// Builds the first template whose id is `levelId`, under this object; null (logged) when
    /// none has it.
    Level* CreateLevel(const std::string& levelId);

private:
    Level* Instantiate(const LevelTemplate& levelTemplate);

    std::vector<LevelTemplate> _levelPrefabs;
};
