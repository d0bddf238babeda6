#pragma once
// Reads the ScreenView off the active canvases of a scene, by the names the content gives its
// screens' buttons and labels.

#include <vector>

#include "app/autoplay/ScreenView.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app::autoplay {

class ScreenReader {
public:
    /// Fills `view` from what is active on screen now; `view` keeps its storage between frames.
    void Read(const engine::Scene& scene, ScreenView& view);

private:
    static void ReadObject(const engine::GameObject& object, ScreenView& view);

    std::vector<engine::GameObject*> _roots;
};

}  // namespace app::autoplay
