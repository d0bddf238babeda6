#pragma once
// What the asset readers share while content loads: the content folder, the report, the assets
// that several others refer to by name (loaded once, on first use), and the scratch scene that
// animator bindings are checked in.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentReport.h"
#include "engine/media/AnimatorController.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace authoring {

struct ObjectDescription;

/// The names a component sets on its animator, for ValidateNames.
struct AnimatorNames {
    std::span<const std::string_view> triggers;
    std::span<const std::string_view> integers;
    std::span<const std::string_view> states;
    std::string_view user;  ///< who sets them, for messages ("the player car's level behaviours")
};

class ContentFiles {
public:
    ContentFiles(std::filesystem::path contentDir, engine::ContentReport& report);
    ContentFiles(const ContentFiles&) = delete;
    ContentFiles& operator=(const ContentFiles&) = delete;
    ~ContentFiles();

    [[nodiscard]] engine::ContentReport& Report() const { return _report; }

    /// The file at `relativePath` under the content folder; a missing file is a problem of its own.
    [[nodiscard]] std::optional<engine::ContentDocument> Open(std::string_view relativePath) const;
    /// The asset file `folder`/NAME.json, NAME being the text at `reference`; a missing file is a
    /// problem at `reference`, which names it.
    [[nodiscard]] std::optional<engine::ContentDocument> OpenNamed(const engine::ContentNode& reference,
                                                                   std::string_view folder) const;

    /// The animation controller named at `reference` (animators/NAME.json), loaded once.
    [[nodiscard]] std::shared_ptr<const engine::AnimatorController> Animator(const engine::ContentNode& reference);
    /// Reads the root of an asset file into the template called `name`; null when it cannot.
    using TemplateReader = std::shared_ptr<const engine::Template> (*)(const engine::ContentNode& root,
                                                                       const std::string& name);

    /// The template named at `reference` (`folder`/NAME.json, read by `read`), loaded once per
    /// folder and name.
    [[nodiscard]] std::shared_ptr<const engine::Template> NamedTemplate(const engine::ContentNode& reference,
                                                                        std::string_view folder, TemplateReader read);

    /// Every template NamedTemplate loaded so far, in the order of their folder and name.
    [[nodiscard]] std::vector<std::shared_ptr<const engine::Template>> NamedTemplates() const;

    /// Problems at `reference` (where the controller is assigned) for every name in `names` that
    /// `controller` lacks and for every track that finds nothing on `animated` built as a scene
    /// object.
    void CheckAnimator(const engine::ContentNode& reference, const engine::AnimatorController& controller,
                       const ObjectDescription& animated, const AnimatorNames& names);
    /// Only the names: for a second user of an animator whose bindings are checked already.
    void CheckAnimatorNames(const engine::ContentNode& reference, const engine::AnimatorController& controller,
                            const AnimatorNames& names) const;

private:
    std::filesystem::path _contentDir;
    engine::ContentReport& _report;
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>> _animators;
    std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> _namedTemplates;
    std::unique_ptr<engine::Scene> _scratchScene;
};

}  // namespace authoring
