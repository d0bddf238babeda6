/*
 * Joins the quoted paths with "nor": three places give "'a' nor 'b' nor 'c'", none an empty text.
 */
#include "app/PlacesLookedIn.h"

namespace app {

std::string NeitherNor(const std::vector<std::filesystem::path>& places) {
    std::string text;
    for (const std::filesystem::path& place : places) text += (text.empty() ? "'" : " nor '") + place.string() + "'";
    return text;
}

}  // namespace app
