#pragma once
// A tree of plain objects as content describes it: the look of cars and props (boxes), cameras,
// particle effects, sounds and the interface (rects, images, texts, buttons, the sound switch). Read and checked once; a
// builder turns it into scene objects as often as a template is instantiated.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/math/Math.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/media/MuteButton.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace authoring {

struct BoxLook {
    std::shared_ptr<const engine::Mesh> mesh;  ///< shared by every instance
    std::shared_ptr<const std::vector<engine::Material>> materials;  ///< shared by every instance
};

struct CameraLook {
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0;
    std::optional<engine::Color> clearColor;
};

struct RectLayout {
    engine::Vector2 anchorMin{0.0f, 0.0f};
    engine::Vector2 anchorMax{1.0f, 1.0f};
    engine::Vector2 offsetMin{0.0f, 0.0f};
    engine::Vector2 offsetMax{0.0f, 0.0f};
    engine::Vector2 pivot{0.5f, 0.5f};
};

struct ImageLook {
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sprite;
    bool raycastTarget = true;
};

struct TextLook {
    std::string text;
    float fontSize = 60.0f;
    engine::TextAlignment alignment = engine::TextAlignment::MiddleCentre;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = false;
};

struct ButtonLook {
    bool interactable = true;
};

/// A sound played from the object, e.g. a one-shot that plays whenever the object is switched on.
struct SoundLook {
    engine::AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
};

/// The sound switch on a button; `label` is the path of a text below the button's object.
struct MuteButtonLook {
    std::string label;
    engine::MuteButton::Labels labels;
};

struct ObjectDescription {
    std::string name;
    engine::Vector3 position = engine::Vectors::Zero;
    engine::Quaternion rotation = engine::IdentityRotation();
    engine::Vector3 scale = engine::Vectors::One;
    bool active = true;
    std::optional<BoxLook> box;
    std::optional<CameraLook> camera;
    std::optional<engine::ParticleSystemSettings> particles;
    std::optional<SoundLook> sound;
    std::optional<RectLayout> rect;
    std::optional<ImageLook> image;
    std::optional<TextLook> text;
    std::optional<ButtonLook> button;
    std::optional<MuteButtonLook> muteButton;
    std::vector<ObjectDescription> children;
};

/// One object and everything below it.
[[nodiscard]] ObjectDescription ReadObject(const engine::ContentNode& node);
/// A list of objects (the children of an object the loader makes itself).
[[nodiscard]] std::vector<ObjectDescription> ReadObjects(const engine::ContentNode& node);

/// The description `path` names among `objects` and below, as GameObject::FindChild finds the
/// built object: "Name" is the first of that name depth first, "a/b" walks down by names.
[[nodiscard]] const ObjectDescription* FindDescribed(const std::vector<ObjectDescription>& objects,
                                                     std::string_view path);

/// The required text member `key`, which must name an object among `objects` for which `fits`
/// holds (`what` says what it must be, e.g. "a text"); the path, or nothing with a problem.
[[nodiscard]] std::optional<std::string> ReadObjectPath(const engine::ContentNode& parent, std::string_view key,
                                                        const std::vector<ObjectDescription>& objects,
                                                        bool (*fits)(const ObjectDescription&) = nullptr,
                                                        std::string_view what = {});

/// World position of the object at `path` when the tree stands at the origin unrotated.
[[nodiscard]] engine::Vector3 DescribedPosition(const std::vector<ObjectDescription>& objects, std::string_view path);

}  // namespace authoring
