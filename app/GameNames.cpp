/*
 * Translates level states and screen types to text and back. Each enum has one table that serves
 * all three uses, so a listed name written to a trace can be read back from a script, and the
 * lists in error messages show exactly what is accepted.
 */
#include "app/GameNames.h"

#include <array>
#include <string>
#include <utility>

namespace app {
namespace {

// The array size is written by hand and must grow with the entries. A size above their number
// would leave pairs with an empty name, which would then match empty text.
constexpr std::array<std::pair<LevelState, std::string_view>, 9> kLevelStates{{
    {LevelState::None, "None"},
    {LevelState::OutCar, "OutCar"},
    {LevelState::InCar, "InCar"},
    {LevelState::BeforeMove, "BeforeMove"},
    {LevelState::Move, "Move"},
    {LevelState::FinishMoveIn, "FinishMoveIn"},
    {LevelState::FinishMoveOut, "FinishMoveOut"},
    {LevelState::Parking, "Parking"},
    {LevelState::Finished, "Finished"},
}};

constexpr std::array<std::pair<ScreenTypes, std::string_view>, 4> kScreenTypes{{
    {ScreenTypes::None, "None"},
    {ScreenTypes::Main, "Main"},
    {ScreenTypes::Game, "Game"},
    {ScreenTypes::Result, "Result"},
}};

template <class Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum value) {
    for (const auto& [enumerator, name] : names) {
        if (enumerator == value) return name;
    }
    // The fallback is also the name of the real None value, so the text alone does not tell the
    // two apart.
    return "None";
}

template <class Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, std::string_view>, N>& names, std::string_view text) {
    for (const auto& [enumerator, name] : names) {
        // The match is case-sensitive: "Move" is found, "move" gives nullopt.
        if (name == text) return enumerator;
    }
    return std::nullopt;
}

template <class Enum, std::size_t N>
std::string JoinNames(const std::array<std::pair<Enum, std::string_view>, N>& names) {
    std::string joined;
    for (const auto& [enumerator, name] : names) {
        // The separator goes before every name but the first, giving "None, Main, Game, Result"
        // for the screens.
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

}  // namespace

std::string_view LevelStateName(LevelState state) { return NameOf(kLevelStates, state); }
std::string_view ScreenTypeName(ScreenTypes screen) { return NameOf(kScreenTypes, screen); }
std::optional<LevelState> ParseLevelState(std::string_view name) { return ValueOf(kLevelStates, name); }
std::optional<ScreenTypes> ParseScreenType(std::string_view name) { return ValueOf(kScreenTypes, name); }

std::string_view LevelStateNames() {
    // Built on the first call and kept for the program's life, because the caller gets only a view
    // of it.
    static const std::string joined = JoinNames(kLevelStates);
    return joined;
}
std::string_view ScreenTypeNames() {
    static const std::string joined = JoinNames(kScreenTypes);
    return joined;
}

}  // namespace app
