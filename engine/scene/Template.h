#pragma once
// A named recipe that builds a fresh object tree. Content authoring registers them; the game
// instantiates them by reference. Components of the tree are awoken only after the whole tree
// is built, so a recipe can wire references between its objects first.

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;

class Template {
public:
    /// Builds the tree in `scene` and returns its root.
    using Recipe = std::function<GameObject&(Scene& scene)>;

    Template(std::string name, Recipe recipe) : _name(std::move(name)), _recipe(std::move(recipe)) {}

    [[nodiscard]] const std::string& Name() const { return _name; }

private:
    friend class Scene;
    friend class TemplatePool;

    std::string _name;
    Recipe _recipe;
};

}  // namespace engine
