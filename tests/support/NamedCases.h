#pragma once
// Readable names for parameterised tests whose cases carry a `name`. GoogleTest otherwise prints
// a case as its bytes, heap addresses included, so the test names that ctest lists would change
// from run to run. In the test file's namespace:
//
//   using testing_support::PrintTo;   // prints a case as its name
//   INSTANTIATE_TEST_SUITE_P(Group, Suite, ::testing::Values(...), testing_support::CaseName{});

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace testing_support {

template <class Case>
concept NamedCase = requires(const Case& c) { std::string_view(c.name); };

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << std::string_view(c.name);
}

struct CaseName {
    template <NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace testing_support
