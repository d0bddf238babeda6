/*
 * Reads content nodes into a tree of ObjectDescription values and resolves name paths within such
 * a tree. ReadObject reads an object's own fields, hands the node of each part to that part's
 * reader, and goes down through ReadObjects for the children. Problems are added to the node
 * concerned and reading carries on, so a returned description may still hold values that were
 * reported. FindChain does the path search for both FindDescribed and DescribedPosition, so a path
 * means the same object to each.
 */
#include "authoring/objects/ObjectDescription.h"

#include "authoring/ContentChecks.h"

namespace authoring {

namespace {

using engine::ContentNode;
using Chain = std::vector<const ObjectDescription*>;

// The spellings content may use for `alignment`; ReadText looks them up here.
constexpr engine::EnumName<engine::TextAlignment> kAlignmentNames[] = {
    {"UpperLeft", engine::TextAlignment::UpperLeft},       {"UpperCentre", engine::TextAlignment::UpperCentre},
    {"UpperRight", engine::TextAlignment::UpperRight},     {"MiddleLeft", engine::TextAlignment::MiddleLeft},
    {"MiddleCentre", engine::TextAlignment::MiddleCentre}, {"MiddleRight", engine::TextAlignment::MiddleRight},
    {"LowerLeft", engine::TextAlignment::LowerLeft},       {"LowerCentre", engine::TextAlignment::LowerCentre},
    {"LowerRight", engine::TextAlignment::LowerRight},
};

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Builds the mesh and the material list once per description and holds them by shared pointers to
// const data, so copies of the look share them and cannot change them.
BoxLook ReadBox(const ContentNode& node, const std::string& objectName) {
    node.ExpectOnly({"size", "color"});
    BoxLook box;
    box.mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(RequiredSize(node, "size")));
    // The 1 is an element count: the list holds a single material, which takes the object's name.
    box.materials = std::make_shared<const std::vector<engine::Material>>(
        1, engine::Material{objectName, node.Optional<engine::Color>("color", kWhite)});
    return box;
}

CameraLook ReadCamera(const ContentNode& node) {
    node.ExpectOnly({"fieldOfView", "nearClip", "farClip", "depth", "clearColor"});
    CameraLook camera;
    camera.fieldOfView = node.Optional<float>("fieldOfView", camera.fieldOfView);
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(camera.fieldOfView >= 1.0f && camera.fieldOfView <= 179.0f)) {
        node.Child("fieldOfView").AddProblem("must be from 1 to 179 degrees, got " + FormatNumber(camera.fieldOfView));
    }
    camera.nearClip = OptionalPositive(node, "nearClip", camera.nearClip);
    camera.farClip = OptionalPositive(node, "farClip", camera.farClip);
    // Compares the values after defaults are filled in, so giving one clip distance can clash with
    // the other's default: a nearClip of 1000 fails against the default farClip of 1000. The
    // problem goes on the whole camera node because either value may be the one to change.
    if (!(camera.farClip > camera.nearClip)) {
        node.AddProblem("farClip " + FormatNumber(camera.farClip) + " must be beyond nearClip " +
                        FormatNumber(camera.nearClip));
    }
    camera.depth = node.Optional<int>("depth", camera.depth);
    // Stays empty when the key is absent, which keeps "no colour given" distinct from every real
    // colour.
    if (node.HasKey("clearColor")) camera.clearColor = node.Child("clearColor").Read<engine::Color>();
    return camera;
}

// Each field passes its own current value as the fallback, so an omitted key keeps the default of
// ParticleSystemSettings.
engine::ParticleSystemSettings ReadParticles(const ContentNode& node) {
    node.ExpectOnly({"startColor", "emissionRate", "startLifetime", "startSpeed", "startSize", "duration", "looping",
                     "playOnAwake", "maxParticles", "coneAngle"});
    engine::ParticleSystemSettings settings;
    settings.startColor = node.Optional<engine::Color>("startColor", settings.startColor);
    settings.emissionRate = OptionalNonNegative(node, "emissionRate", settings.emissionRate);
    settings.startLifetime = OptionalPositive(node, "startLifetime", settings.startLifetime);
    settings.startSpeed = OptionalNonNegative(node, "startSpeed", settings.startSpeed);
    settings.startSize = OptionalPositive(node, "startSize", settings.startSize);
    settings.duration = OptionalPositive(node, "duration", settings.duration);
    settings.looping = node.Optional<bool>("looping", settings.looping);
    settings.playOnAwake = node.Optional<bool>("playOnAwake", settings.playOnAwake);
    // The count is read as an int, so the default is narrowed on the way in and the result widened
    // on the way out. The outer cast relies on a result that is not negative: -1 would turn into
    // the largest std::size_t.
    settings.maxParticles =
        static_cast<std::size_t>(OptionalCount(node, "maxParticles", static_cast<int>(settings.maxParticles)));
    settings.coneAngle = OptionalNonNegative(node, "coneAngle", settings.coneAngle);
    return settings;
}

RectLayout ReadRect(const ContentNode& node) {
    node.ExpectOnly({"anchorMin", "anchorMax", "offsetMin", "offsetMax", "pivot"});
    RectLayout rect;
    rect.anchorMin = node.Optional<engine::Vector2>("anchorMin", rect.anchorMin);
    rect.anchorMax = node.Optional<engine::Vector2>("anchorMax", rect.anchorMax);
    rect.offsetMin = node.Optional<engine::Vector2>("offsetMin", rect.offsetMin);
    rect.offsetMax = node.Optional<engine::Vector2>("offsetMax", rect.offsetMax);
    rect.pivot = node.Optional<engine::Vector2>("pivot", rect.pivot);
    return rect;
}

ImageLook ReadImage(const ContentNode& node) {
    node.ExpectOnly({"color", "sprite", "raycastTarget"});
    ImageLook image;
    image.color = node.Optional<engine::Color>("color", image.color);
    image.sprite = node.Optional<std::string>("sprite", image.sprite);
    image.raycastTarget = node.Optional<bool>("raycastTarget", image.raycastTarget);
    return image;
}

TextLook ReadText(const ContentNode& node) {
    node.ExpectOnly({"text", "fontSize", "alignment", "color", "raycastTarget"});
    TextLook text;
    text.text = node.Optional<std::string>("text", text.text);
    text.fontSize = OptionalPositive(node, "fontSize", text.fontSize);
    text.alignment = node.OptionalEnum("alignment", kAlignmentNames, text.alignment);
    text.color = node.Optional<engine::Color>("color", text.color);
    text.raycastTarget = node.Optional<bool>("raycastTarget", text.raycastTarget);
    return text;
}

// An empty node is enough to make a button, and that button is interactable.
ButtonLook ReadButton(const ContentNode& node) {
    node.ExpectOnly({"interactable"});
    return {node.Optional<bool>("interactable", true)};
}

SoundLook ReadSound(const ContentNode& node) {
    // `clip` and `length` are not read by name below; RequiredAudioClip is handed the whole node
    // instead.
    node.ExpectOnly({"clip", "length", "volume", "loop", "playOnAwake"});
    SoundLook sound;
    sound.clip = RequiredAudioClip(node);
    sound.volume = OptionalVolume(node, "volume", sound.volume);
    sound.loop = node.Optional<bool>("loop", sound.loop);
    sound.playOnAwake = node.Optional<bool>("playOnAwake", sound.playOnAwake);
    return sound;
}

bool HasText(const ObjectDescription& object) { return object.text.has_value(); }

// Needs `object` to have its button and children filled in already. The label is searched among
// the children only, so a text on the button's own object does not count. A label that cannot be
// resolved becomes an empty string.
MuteButtonLook ReadMuteButton(const ContentNode& node, const ObjectDescription& object) {
    node.ExpectOnly({"label", "soundOnText", "soundOffText"});
    MuteButtonLook look;
    look.label = ReadObjectPath(node, "label", object.children, HasText, "a text").value_or("");
    look.labels.soundOn = node.Required<std::string>("soundOnText");
    look.labels.soundOff = node.Required<std::string>("soundOffText");
    if (!object.button) node.AddProblem("needs a \"button\" on the same object to take the clicks");
    return look;
}

// `Look` is deduced from the reader passed in, and an absent key gives an empty optional without
// calling it. Readers that need more than the node, ReadBox and ReadMuteButton, do not fit this
// signature and are called directly.
template <class Look>
std::optional<Look> ReadPart(const ContentNode& object, std::string_view key, Look (*read)(const ContentNode&)) {
    const ContentNode part = object.OptionalChild(key);
    if (!part.Exists()) return std::nullopt;
    return read(part);
}

// Appends the route from `objects` down to the match, ending with the match itself; on failure
// `chain` is left as it came in. Names at this level win over deeper ones: with an A that holds a
// B, followed by a sibling B, the path "B" gives the sibling.
bool FindChain(const std::vector<ObjectDescription>& objects, std::string_view path, Chain& chain) {
    const std::size_t slash = path.find('/');
    // Without a slash the count is npos, so the head is the whole path.
    const std::string_view head = path.substr(0, slash);
    for (const ObjectDescription& object : objects) {
        if (object.name != head) continue;
        chain.push_back(&object);
        // Trying the next object of the same name after a failure matters for duplicates: if two
        // siblings are called A and only the second holds a B, "A/B" drops the first and succeeds
        // through the second.
        if (slash == std::string_view::npos || FindChain(object.children, path.substr(slash + 1), chain)) return true;
        chain.pop_back();
    }
    // A path that still has a slash must find its first name at this level; only a single name is
    // searched for further down.
    if (slash != std::string_view::npos) return false;
    for (const ObjectDescription& object : objects) {
        chain.push_back(&object);
        if (FindChain(object.children, path, chain)) return true;
        chain.pop_back();
    }
    return false;
}

}  // namespace

ObjectDescription ReadObject(const ContentNode& node) {
    node.ExpectOnly({"name", "position", "rotation", "scale", "active", "box", "camera", "particles", "sound", "rect",
                     "image", "text", "button", "muteButton", "children"});
    ObjectDescription object;
    object.name = node.Required<std::string>("name");
    object.position = node.Optional<engine::Vector3>("position", object.position);
    // Content gives the rotation as three angles; leaving them out means zero angles.
    object.rotation = engine::Euler(node.Optional<engine::Vector3>("rotation", engine::Vectors::Zero));
    // A scale of 0 collapses the object's colliders; a negative one turns its boxes inside out.
    if (node.HasKey("scale")) object.scale = RequiredSize(node, "scale");
    object.active = node.Optional<bool>("active", object.active);
    // Comes after the name has been read, because ReadBox puts it on the material.
    if (node.HasKey("box")) object.box = ReadBox(node.Child("box"), object.name);
    object.camera = ReadPart(node, "camera", ReadCamera);
    object.particles = ReadPart(node, "particles", ReadParticles);
    object.sound = ReadPart(node, "sound", ReadSound);
    object.rect = ReadPart(node, "rect", ReadRect);
    object.image = ReadPart(node, "image", ReadImage);
    object.text = ReadPart(node, "text", ReadText);
    object.button = ReadPart(node, "button", ReadButton);
    if (object.image && object.text) {
        node.AddProblem("has both an image and a text; an object draws one of them, so put the text on a child");
    }
    // Children have to be read before the mute button, whose label path is resolved among them.
    if (node.HasKey("children")) object.children = ReadObjects(node.Child("children"));
    if (node.HasKey("muteButton")) object.muteButton = ReadMuteButton(node.Child("muteButton"), object);
    return object;
}

// Keeps the order of the content, which decides the match when several objects share a name.
std::vector<ObjectDescription> ReadObjects(const ContentNode& node) {
    const std::vector<ContentNode> elements = node.Elements();
    std::vector<ObjectDescription> objects;
    objects.reserve(elements.size());
    for (const ContentNode& element : elements) objects.push_back(ReadObject(element));
    return objects;
}

// The pointer leads into `objects` or a nested child list, so it lasts only while those lists are
// neither changed nor destroyed.
const ObjectDescription* FindDescribed(const std::vector<ObjectDescription>& objects, std::string_view path) {
    Chain chain;
    return FindChain(objects, path, chain) ? chain.back() : nullptr;
}

// Returns the path rather than a pointer, so the result stays usable when the descriptions are
// moved or copied.
std::optional<std::string> ReadObjectPath(const ContentNode& parent, std::string_view key,
                                          const std::vector<ObjectDescription>& objects,
                                          bool (*fits)(const ObjectDescription&), std::string_view what) {
    const ContentNode node = parent.Child(key);
    std::optional<std::string> path = node.Read<std::string>();
    if (!path) return std::nullopt;
    // An empty path is refused before the search, where it would match an object whose name is
    // empty.
    const ObjectDescription* found = path->empty() ? nullptr : FindDescribed(objects, *path);
    if (!found) {
        node.AddProblem("\"" + *path +
                        "\" is not among this file's objects (\"Name\" finds the first object of "
                        "that name, \"A/B\" walks down by names); check the spelling");
        return std::nullopt;
    }
    // Without a `fits` check, any object that was found will do.
    if (fits && !fits(*found)) {
        node.AddProblem("names \"" + *path + "\", which is not " + std::string(what));
        return std::nullopt;
    }
    return path;
}

// An unknown path gives zero, the same result as an object standing at the origin.
engine::Vector3 DescribedPosition(const std::vector<ObjectDescription>& objects, std::string_view path) {
    Chain chain;
    if (!FindChain(objects, path, chain)) return engine::Vectors::Zero;
    engine::Vector3 position = engine::Vectors::Zero;
    engine::Quaternion rotation = engine::IdentityRotation();
    engine::Vector3 scale = engine::Vectors::One;
    for (const ObjectDescription* object : chain) {
        // An object's position is affected by its ancestors' rotation and scale but not by its
        // own, so those are folded in afterwards. With a parent at x = 10 and scale 2 and a child
        // at x = 1, both unrotated, the child ends at 10 + 2 * 1 = 12.
        position += rotation * (scale * object->position);
        rotation = rotation * object->rotation;
        scale *= object->scale;
    }
    return position;
}

}  // namespace authoring
