/*
 * Builds a scene object, with its components and its whole subtree, from an ObjectDescription.
 * BuildObject creates the object, sets its local transform, adds a component for each part the
 * description holds, and then calls BuildObjects, which calls BuildObject again for each child.
 * The mute button and the active state have to wait until the children exist. A part that is
 * absent from the description adds no component.
 */
#include "authoring/objects/ObjectBuilder.h"

#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/MuteButton.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace authoring {

namespace {

void AddCamera(engine::GameObject& object, const CameraLook& look) {
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetFieldOfView(look.fieldOfView);
    camera.SetClipPlanes(look.nearClip, look.farClip);
    camera.SetDepth(look.depth);
    // Without a colour in the description the camera keeps the clear colour it was created with.
    if (look.clearColor) camera.SetClearColor(*look.clearColor);
}

void AddRect(engine::GameObject& object, const RectLayout& layout) {
    auto& rect = object.AddComponent<engine::UIRect>();
    rect.SetAnchorMin(layout.anchorMin);
    rect.SetAnchorMax(layout.anchorMax);
    rect.SetOffsetMin(layout.offsetMin);
    rect.SetOffsetMax(layout.offsetMax);
    rect.SetPivot(layout.pivot);
}

void AddImage(engine::GameObject& object, const ImageLook& look) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(look.color);
    image.SetSprite(look.sprite);
    image.SetRaycastTarget(look.raycastTarget);
}

void AddText(engine::GameObject& object, const TextLook& look) {
    auto& text = object.AddComponent<engine::Text>();
    text.SetText(look.text);
    text.SetFontSize(look.fontSize);
    text.SetAlignment(look.alignment);
    text.SetColor(look.color);
    text.SetRaycastTarget(look.raycastTarget);
}

void AddSound(engine::GameObject& object, const SoundLook& look) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(look.clip);
    source.SetVolume(look.volume);
    source.SetLooping(look.loop);
    source.SetPlayOnAwake(look.playOnAwake);
}

void AddMuteButton(engine::GameObject& object, const MuteButtonLook& look) {
    // The label is looked up below this object, so the children must have been built before this
    // runs.
    engine::GameObject* label = object.FindChild(look.label);
    // The text is null both when no child matches the path and when the child has no Text
    // component.
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    // The content reader has checked the path; a text that is not there leaves the switch unlabelled.
    auto& button = object.AddComponent<engine::MuteButton>();
    if (text) button.SetLabel(*text, look.labels);
}

}  // namespace

engine::GameObject& BuildObject(engine::Scene& scene, const ObjectDescription& description, engine::Transform* parent) {
    // The object is attached to its parent on creation, and the position, rotation and scale set
    // next are relative to that parent.
    engine::GameObject& object = scene.CreateObject(description.name, parent);
    engine::Transform& transform = object.GetTransform();
    transform.SetLocalPosition(description.position);
    transform.SetLocalRotation(description.rotation);
    transform.SetLocalScale(description.scale);
    if (description.box) {
        object.AddComponent<engine::MeshRenderer>(description.box->mesh, description.box->materials);
    }
    if (description.camera) AddCamera(object, *description.camera);
    if (description.particles) object.AddComponent<engine::ParticleSystem>(*description.particles);
    if (description.sound) AddSound(object, *description.sound);
    if (description.rect) AddRect(object, *description.rect);
    if (description.image) AddImage(object, *description.image);
    if (description.text) AddText(object, *description.text);
    if (description.button) object.AddComponent<engine::Button>().SetInteractable(description.button->interactable);
    // Builds the complete subtree before returning, so the mute button on the next line can find
    // its label in it.
    BuildObjects(scene, description.children, object);
    if (description.muteButton) AddMuteButton(object, *description.muteButton);
    // Comes last, so components and children are all in place when the object takes its active
    // state.
    object.SetActive(description.active);
    return object;
}

void BuildObjects(engine::Scene& scene, const std::vector<ObjectDescription>& descriptions,
                  engine::GameObject& parent) {
    // Children are created in list order, each with its own descendants before the next sibling.
    // The recursion ends at a description without children.
    for (const ObjectDescription& child : descriptions) BuildObject(scene, child, &parent.GetTransform());
}

}  // namespace authoring
