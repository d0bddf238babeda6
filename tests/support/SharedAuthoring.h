#pragma once
// The Authoring source of the shared test builders in this folder. Each class is specialised for
// it once, in the builder header that makes that class, so two test files can never fill the same
// class in two different ways under this tag. A test's own fields keep its own tag.

#include "engine/scene/Authoring.h"

namespace testing_support {

struct SharedBuilderTag {};

template <class T>
using SharedAuthoring = engine::Authoring<T, SharedBuilderTag>;

}  // namespace testing_support
