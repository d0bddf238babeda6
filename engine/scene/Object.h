#pragma once
// Base of everything that lives in a scene and can be referred to weakly.

#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// Expires when this object is freed (at the end of the frame in which it was destroyed); a
    /// component's is its scene object's.
    [[nodiscard]] std::weak_ptr<const void> AliveToken() const { return _alive; }
    /// 0 for an object built for good. An instance kept by a TemplatePool starts at 1 once built
    /// and grows each time the pool takes it back, so that references made during one use test
    /// absent afterwards, as for a destroyed object; references made while the template built
    /// it (generation 0) belong to the instance and last as long as it does.
    [[nodiscard]] std::uint32_t Generation() const { return _generation; }

protected:
    /// For a part of another object, a component of a scene object: it lives and dies with that
    /// object, so it shares the object's token from when it joins it and has none before.
    struct SharesOwnersToken {};
    explicit Object(SharesOwnersToken /*unused*/) : _alive(nullptr) {}

private:
    friend class GameObject;
    friend class TemplatePool;

    std::shared_ptr<const char> _alive = std::make_shared<const char>('\0');
    std::uint32_t _generation = 0;
};

}  // namespace engine
