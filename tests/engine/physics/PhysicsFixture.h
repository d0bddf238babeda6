#pragma once
// Shared scene fixture for the physics tests: boxes, bodies, and a log of every contact delivered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

struct RecordedCollision {
    std::string receiver;
    Collision collision;
};

struct ContactLog {
    void Add(const std::string& receiver, const char* what, const Collider& other) {
        lines.push_back(std::to_string(frame) + " " + receiver + " " + what + " " + other.Name());
    }

    int frame = 0;
    std::vector<std::string> lines;
    std::vector<RecordedCollision> collisions;
};

/// Logs every contact its object is told about, as "<frame> <object> <enters|exits|hits> <other object>".
class ContactRecorder : public Component {
public:
    explicit ContactRecorder(ContactLog& log) : _log(log) {}

    void OnTriggerEnter(Collider& other) override { _log.Add(Name(), "enters", other); }
    void OnTriggerExit(Collider& other) override { _log.Add(Name(), "exits", other); }
    void OnCollisionEnter(const Collision& collision) override {
        _log.Add(Name(), "hits", *collision.collider);
        _log.collisions.push_back({Name(), collision});
    }

private:
    ContactLog& _log;
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    /// An object at `position` with a box collider and a contact recorder.
    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size = Vectors::One,
                     Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<ContactRecorder>(log);
        return object.AddComponent<BoxCollider>(size);
    }

    BoxCollider& Trigger(const std::string& name, const Vector3& position, const Vector3& size = Vectors::One) {
        BoxCollider& box = Box(name, position, size);
        box.SetTrigger(true);
        return box;
    }

    /// An object with a rigid body and a recorder, for colliders to hang under.
    Rigidbody& Body(const std::string& name, const Vector3& position, bool kinematic) {
        GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<ContactRecorder>(log);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        return body;
    }

    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++log.frame;
            scene.Step(FrameTime);
        }
    }

    Scene scene;
    ContactLog log;
};

}  // namespace engine::testing
