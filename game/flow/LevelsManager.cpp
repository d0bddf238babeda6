/*
 * Turns a level index or id into a level object in the scene. Both lookups pick a template from
 * the same list and share Instantiate, which creates it under this manager's transform. On failure
 * they log an error and return null, so the caller must check the result.
 */
#include "game/flow/LevelsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/Level.h"

Level* LevelsManager::CreateLevel(int index) {
    if (_levelPrefabs.empty()) {
        engine::Log::Error("LevelsManager: no level templates to build level index " + std::to_string(index) +
                           " from; add at least one to the levels manager");
        return nullptr;
    }
    // The stored index grows without bound; levels repeat from the first. Wrapping into the
    // list also keeps a negative index (a damaged store) on a real template.
    const int count = static_cast<int>(_levelPrefabs.size());
    // In C++ the remainder takes the sign of the index, hence the second step. With 5 levels, 7
    // gives 2, and -3 gives -3 + 5 = 2.
    const int wrapped = ((index % count) + count) % count;
    return Instantiate(_levelPrefabs[static_cast<std::size_t>(wrapped)]);
}

Level* LevelsManager::CreateLevel(const std::string& levelId) {
    // If two templates share an id, the first is used.
    const auto found = std::find_if(_levelPrefabs.begin(), _levelPrefabs.end(),
                                    [&levelId](const LevelTemplate& level) { return level.id == levelId; });
    if (found == _levelPrefabs.end()) {
        engine::Log::Error("LevelsManager: no level template has id \"" + levelId + "\"");
        return nullptr;
    }
    return Instantiate(*found);
}

Level* LevelsManager::Instantiate(const LevelTemplate& levelTemplate) {
    engine::GameObject& root = GetScene().Instantiate(*levelTemplate.prefab, &GetTransform(), true);
    Level* level = root.GetComponent<Level>();
    if (!level) {
        engine::Log::Error("LevelsManager: template \"" + levelTemplate.prefab->Name() +
                           "\" has no Level on its root object");
        // Removes the useless object, so a failed call leaves no stray level root behind; the null
        // is returned below.
        GetScene().Destroy(&root);
    }
    return level;
}
