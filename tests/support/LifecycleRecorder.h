#pragma once
// A component that writes down each lifecycle call it receives.

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace testing_support {

/// Appends "tag.Awake", "tag.OnEnable", ... to `calls` as the scene calls it.
class LifecycleRecorder : public engine::Component {
public:
    LifecycleRecorder(std::string tag, std::vector<std::string>& calls) : _tag(std::move(tag)), _calls(calls) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) { _calls.push_back(_tag + "." + call); }

    std::string _tag;
    std::vector<std::string>& _calls;
};

}  // namespace testing_support
