#pragma once
// Plays an authored controller on its object and the objects below it: the current state's clip
// poses them every Update (scaled time), and triggers, integer parameters and exit times move it
// between states with snap transitions. Only layer 0 exists.
//
// Names that the controller does not define are a content fault: using one asserts in debug
// builds and is ignored otherwise. The content loader rejects such content up front with
// ValidateNames, ValidateController and ValidateBindings (AnimatorValidation.h).
//
// The tracks are bound to their objects by path when the animator wakes (the whole template is
// built by then) and again when the controller is replaced later.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/AnimationBinding.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AnimatorStateMachine.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    /// Starts over in the controller's first state with every integer at its default.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// nullptr until a controller is set.
    [[nodiscard]] const AnimatorController* Controller() const { return _machine.Controller(); }

    /// Set until the animator's next Update: consumed there if it fires a transition, else cleared.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    /// 0 for a name the controller does not define.
    [[nodiscard]] int GetInteger(std::string_view name) const;

    /// Snaps to the state at `normalisedTime` (0 = start, 1 = end; below 0 counts as 0) and poses
    /// the objects at once. A frame in which Play was called does not run the clock on, so the
    /// pose is the one asked for whether Play comes before or after the animator's Update.
    void Play(std::string_view stateName, int layer = 0, float normalisedTime = 0.0f);

    /// "" without a controller.
    [[nodiscard]] const std::string& CurrentStateName() const;
    /// See AnimatorStateMachine::NormalisedTime: grows past 1 as the clip runs on.
    [[nodiscard]] float NormalisedTime() const { return _machine.NormalisedTime(); }

    [[nodiscard]] bool HasTrigger(std::string_view name) const;
    [[nodiscard]] bool HasInteger(std::string_view name) const;
    [[nodiscard]] bool HasState(std::string_view name) const;

protected:
    void Awake() override;
    void Update() override;

private:
    /// The index, or kNotFound after reporting the unknown name.
    [[nodiscard]] int Require(int index, std::string_view kind, std::string_view name) const;
    void ApplyPose();

    AnimatorStateMachine _machine;
    AnimationBinding _binding;
    std::int64_t _playedInFrame = -1;
    bool _awake = false;
};

}  // namespace engine
