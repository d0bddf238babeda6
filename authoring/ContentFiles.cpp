/*
 * Opens content files by path or by the name found at a node, and keeps the animators and
 * templates read from them so that later references share one object. A lookup tries its cache
 * first, then OpenNamed, then the reader, and stores what the reader returned. Animator checks
 * compare the controller with the names a component uses and, in CheckAnimator, with a temporary
 * object built in a scratch scene that later checks reuse.
 */
#include "authoring/ContentFiles.h"

#include <system_error>

#include "authoring/assets/AnimatorControllerReader.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/media/AnimatorValidation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace authoring {

namespace {

/// A name that stays inside its folder: no separators, no way up.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

ContentFiles::ContentFiles(std::filesystem::path contentDir, engine::ContentReport& report)
    : _contentDir(std::move(contentDir)), _report(report) {}

// Defined here, where engine::Scene is complete; the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
ContentFiles::~ContentFiles() = default;

// The path must be relative: joining an absolute one with / would discard the content folder.
std::optional<engine::ContentDocument> ContentFiles::Open(std::string_view relativePath) const {
    return engine::LoadJsonFile(_contentDir / relativePath, _report);
}

std::optional<engine::ContentDocument> ContentFiles::OpenNamed(const engine::ContentNode& reference,
                                                               std::string_view folder) const {
    const std::optional<std::string> name = reference.Read<std::string>();
    if (!name) return std::nullopt;
    if (!IsPlainName(*name)) {
        reference.AddProblem("\"" + *name + "\" is not a name; give the file's name without folder or \".json\"");
        return std::nullopt;
    }
    const std::filesystem::path path = _contentDir / folder / (*name + ".json");
    std::error_code error;
    // The error_code overload does not throw when the path cannot be examined; it returns false,
    // and the name is reported like that of a missing file.
    if (!std::filesystem::exists(path, error)) {
        reference.AddProblem("\"" + *name + "\": there is no " + path.string() + "; add the file or fix the name");
        return std::nullopt;
    }
    return engine::LoadJsonFile(path, _report);
}

std::shared_ptr<const engine::AnimatorController> ContentFiles::Animator(const engine::ContentNode& reference) {
    const std::string name = reference.As<std::string>();
    if (const auto cached = _animators.find(name); cached != _animators.end()) return cached->second;
    const std::optional<engine::ContentDocument> document = OpenNamed(reference, "animators");
    if (!document) return nullptr;
    auto controller = ReadAnimatorController(document->Root(_report), name);
    // A null from the reader is stored too, so a file that cannot be read is not read again for
    // the next reference. A missing file returns earlier and is not stored, so each reference to
    // it gets its own problem.
    _animators.emplace(name, controller);
    return controller;
}

std::shared_ptr<const engine::Template> ContentFiles::NamedTemplate(const engine::ContentNode& reference,
                                                                    std::string_view folder, TemplateReader read) {
    const std::string name = reference.As<std::string>();
    // The folder keeps equal names apart: "props/cone" and "effects/cone" are two entries. The
    // reader is not part of the key, so the first one used for a folder and name decides what
    // later calls get.
    const std::string key = std::string(folder) + '/' + name;
    if (const auto cached = _namedTemplates.find(key); cached != _namedTemplates.end()) return cached->second;
    const std::optional<engine::ContentDocument> document = OpenNamed(reference, folder);
    if (!document) return nullptr;
    std::shared_ptr<const engine::Template> namedTemplate = read(document->Root(_report), name);
    _namedTemplates.emplace(key, namedTemplate);
    return namedTemplate;
}

std::vector<std::shared_ptr<const engine::Template>> ContentFiles::NamedTemplates() const {
    std::vector<std::shared_ptr<const engine::Template>> templates;
    for (const auto& [key, namedTemplate] : _namedTemplates) {
        // Skips the entries whose reader returned null.
        if (namedTemplate) templates.push_back(namedTemplate);
    }
    return templates;
}

void ContentFiles::CheckAnimator(const engine::ContentNode& reference, const engine::AnimatorController& controller,
                                 const ObjectDescription& animated, const AnimatorNames& names) {
    CheckAnimatorNames(reference, controller, names);
    // Created on the first check and kept until this ContentFiles is destroyed, so it still counts
    // as a living scene after the check returns.
    if (!_scratchScene) _scratchScene = std::make_unique<engine::Scene>(1, engine::ScenePhysics::None);
    engine::GameObject& object = _scratchScene->Construct(
        [&animated](engine::Scene& scene) -> engine::GameObject& { return BuildObject(scene, animated, nullptr); });
    for (std::string& problem : engine::ValidateBindings(controller, object)) reference.AddProblem(std::move(problem));
    // The object is needed only while its bindings are validated; removing it keeps checked
    // objects from piling up in the shared scene.
    _scratchScene->Destroy(&object);
}

void ContentFiles::CheckAnimatorNames(const engine::ContentNode& reference,
                                      const engine::AnimatorController& controller, const AnimatorNames& names) const {
    // Each missing name becomes a separate problem where the controller is assigned, so one pass
    // lists them all.
    for (const std::string& missing : engine::ValidateNames(controller, names.triggers, names.integers, names.states)) {
        reference.AddProblem("controller \"" + controller.name + "\" lacks " + missing + ", which " +
                             std::string(names.user) + "; add it to the controller");
    }
}

}  // namespace authoring
