#pragma once
// Base of everything that lives in a scene and can be referred to weakly.

#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// Expires when this object is freed (at the end of the frame in which it was destroyed).
    [[nodiscard]] std::weak_ptr<const void> AliveToken() const { return _alive; }

private:
    std::shared_ptr<const char> _alive = std::make_shared<const char>('\0');
};

}  // namespace engine
