#pragma once
// One globally reachable instance per component type. Each instance registers itself when it is
// attached (a later one overwrites the registration; the earlier one is left alone). Instance()
// creates an empty object with a T when none is registered or the registered one is gone.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

template <class T>
class SingletonComponent : public Component {
public:
    static T& Instance() {
        if (!_mInstance) {
            GameObject& object = Scene::Current().CreateObject();
            _mInstance = &object.AddComponent<T>();
        }
        return *_mInstance;
    }

protected:
    void OnAttached() override { _mInstance = GetGameObject().template GetComponent<T>(); }

private:
    static inline Ref<T> _mInstance;
};

}  // namespace engine
