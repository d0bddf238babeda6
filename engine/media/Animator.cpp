/*
 * Drives a state machine from component calls and writes the resulting pose onto the scene
 * objects. Callers name parameters and states by string; each name is looked up as an index before
 * the machine is touched. Update advances the machine first and poses second, so a transition
 * shows in the same frame. The machine and the binding must come from the same controller, because
 * state indices from one select tracks in the other.
 */
#include "engine/media/Animator.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : _machine(std::move(controller)) {}

// Clears the old binding before making a new one, so a null controller leaves nothing bound.
// Before Awake no binding is made here; Awake does it with whichever controller is then set.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _machine = AnimatorStateMachine(std::move(controller));
    // Forgets a Play made on the old controller, which would otherwise hold the new one's clock
    // still for the rest of this frame.
    _playedInFrame = -1;
    _binding.Clear();
    if (_awake && _machine.Controller()) _binding.Bind(*_machine.Controller(), GetGameObject());
}

void Animator::Awake() {
    _awake = true;
    if (_machine.Controller()) _binding.Bind(*_machine.Controller(), GetGameObject());
}

// Hands the index back unchanged even when the name is unknown, so each caller still has to test
// for kNotFound before using it.
int Animator::Require(int index, std::string_view kind, std::string_view name) const {
#ifndef NDEBUG
    if (index == AnimatorStateMachine::kNotFound) {
        const AnimatorController* controller = Controller();
        Log::Error("Animator on \"" + GetGameObject().Name() + "\": controller \"" +
                   (controller ? controller->name : std::string("(none)")) + "\" has no " + std::string(kind) +
                   " \"" + std::string(name) + "\"; the content loader's ValidateNames should have caught it");
        assert(!"animator name not defined by its controller");
    }
#else
    (void)kind;
    (void)name;
#endif
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    const int trigger = Require(_machine.FindTrigger(name), "trigger", name);
    if (trigger != AnimatorStateMachine::kNotFound) _machine.SetTrigger(trigger);
}

void Animator::ResetTrigger(std::string_view name) {
    const int trigger = Require(_machine.FindTrigger(name), "trigger", name);
    if (trigger != AnimatorStateMachine::kNotFound) _machine.ResetTrigger(trigger);
}

void Animator::SetInteger(std::string_view name, int value) {
    const int integer = Require(_machine.FindInteger(name), "integer", name);
    if (integer != AnimatorStateMachine::kNotFound) _machine.SetInteger(integer, value);
}

int Animator::GetInteger(std::string_view name) const {
    const int integer = Require(_machine.FindInteger(name), "integer", name);
    return integer != AnimatorStateMachine::kNotFound ? _machine.GetInteger(integer) : 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalisedTime) {
    assert(layer == 0 && "animators have only layer 0");
    const int state = Require(_machine.FindState(stateName), "state", stateName);
    if (layer != 0 || state == AnimatorStateMachine::kNotFound) return;
    _machine.Play(state, normalisedTime);
    _playedInFrame = GetTime().FrameCount();
    ApplyPose();
}

void Animator::Update() {
    if (!_machine.Controller()) return;
    const bool playedThisFrame = _playedInFrame == GetTime().FrameCount();
    // A step of 0 keeps the time set by Play, yet transitions are still tried and pending triggers
    // cleared, so the played state can be left in this same Update.
    _machine.Advance(playedThisFrame ? 0.0f : GetTime().DeltaTime());
    ApplyPose();
}

// Does nothing until tracks are bound. A Play before Awake therefore only sets state and time, and
// the pose is written by a later call.
void Animator::ApplyPose() {
    const int state = _machine.CurrentState();
    if (!_binding.IsBound() || state == AnimatorStateMachine::kNotFound) return;
    _binding.Apply(state, _machine.Controller()->states[static_cast<std::size_t>(state)].clip, _machine.ClipTime());
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string kNoState;
    const int state = _machine.CurrentState();
    return state == AnimatorStateMachine::kNotFound ? kNoState
                                                    : Controller()->states[static_cast<std::size_t>(state)].name;
}

bool Animator::HasTrigger(std::string_view name) const {
    return _machine.FindTrigger(name) != AnimatorStateMachine::kNotFound;
}

bool Animator::HasInteger(std::string_view name) const {
    return _machine.FindInteger(name) != AnimatorStateMachine::kNotFound;
}

bool Animator::HasState(std::string_view name) const {
    return _machine.FindState(name) != AnimatorStateMachine::kNotFound;
}

}  // namespace engine
