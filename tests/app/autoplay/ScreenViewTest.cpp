// The autoplay player's shopping: the cheapest upgrade the money shown covers.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/ScreenView.h"

namespace app_tests {
namespace {

using app::autoplay::CheapestAffordableUpgrade;
using app::autoplay::ScreenView;
using app::autoplay::UpgradeOffer;

// Feeds the autoplay player's purchase choice one screen at a time and checks which button it
// would press. A row holds the money shown, if any, the offers in screen order and the expected
// button; the single test body copies the first two into a view and compares the choice with the
// third. An offer without a price can't be bought, however much money there is.
struct ShopCase {
    const char* name;
    std::optional<int> money;
    std::vector<UpgradeOffer> upgrades;
    /// The button bought; empty for none.
    std::string_view bought;
    friend void PrintTo(const ShopCase& shop, std::ostream* out) { *out << shop.name; }
};

class ShopTest : public testing::TestWithParam<ShopCase> {};

TEST_P(ShopTest, BuysTheCheapestAffordable) {
    const ShopCase& shop = GetParam();
    ScreenView view;
    view.money = shop.money;
    view.upgrades = shop.upgrades;
    const UpgradeOffer* chosen = CheapestAffordableUpgrade(view);
    // A null result means no purchase. It becomes an empty name, which is how rows that buy
    // nothing state their expectation.
    EXPECT_EQ(chosen ? chosen->button : std::string_view{}, shop.bought);
}

// With 320 both Speed at 300 and Acceleration at 150 are within reach, so the lower price must
// decide, not the order.
const std::vector<UpgradeOffer> kShop{{"Speed", 300}, {"Acceleration", 150}, {"Income", std::nullopt}};

INSTANTIATE_TEST_SUITE_P(
    Shops, ShopTest,
    testing::Values(ShopCase{"CheapestOfThoseItCanPay", 320, kShop, "Acceleration"},
                    ShopCase{"ExactlyEnough", 150, kShop, "Acceleration"},
                    ShopCase{"TooLittle", 149, kShop, ""},
                    ShopCase{"FullyUpgradedShowsNoPrice", 10000, {{"Income", std::nullopt}}, ""},
                    ShopCase{"EqualPricesTakeTheFirstShown", 500, {{"Speed", 150}, {"Acceleration", 150}}, "Speed"},
                    ShopCase{"NoMoneyShown", std::nullopt, kShop, ""}),
    [](const testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_tests
