/*
 * Drives a result screen through showings, claims and rewarded videos and checks what it displays,
 * pays and announces. A test describes its differences in a ResultSetup, from which a ResultWorld
 * builds the stored balance and level, the income upgrade, a simulated ad network and the screen.
 * Show rates a drive; the claim handlers are then called directly, and frames are stepped so that
 * the delayed fill and the videos can run. Happenings records static events in order, while
 * Balance reads the stored amount. Static events outlive a world, so a test ends with TearDown,
 * which checks that no handler is left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/progression/ResultScreen.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/RemoteConfigInt.h"
#include "game/services/UnitIds.h"
#include "sdk/ads/AdsSdk.h"
#include "support/AdvertisingBuilder.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"
#include "support/UpgradesBuilder.h"

namespace {
struct ResultTestTag {};

// A score tier in the tests' own form: the share of the top speed from which it applies, and its
// reward before the income coefficient.
struct Tier {
    float factor;
    int reward;
};

const std::string kInterstitialUnit = "interstitial-unit";
const std::string kRewardedUnit = "rewarded-unit";
}  // namespace

template <>
struct engine::Authoring<ResultScreen, ResultTestTag> {
    // ResultWorld fills this by position, so the order of the members matters: the two reward
    // labels share a type, and swapping them would still compile.
    struct Fields {
        std::vector<Tier> tiers;
        float delayBeforeShow = 0.0f;
        engine::Text* rewardLabel = nullptr;
        engine::Text* adsRewardLabel = nullptr;
        engine::Animator* animator = nullptr;
        engine::Text* averageSpeedLabel = nullptr;
        std::shared_ptr<const RemoteConfigInt> levelToShowInterstitial;
        std::shared_ptr<const Advertising::UnitIds> unitIds;
    };
    static void Apply(ResultScreen& screen, const Fields& fields) {
        // The order is kept, since the Count given to the animator is the position of the tier
        // reached.
        for (const Tier& tier : fields.tiers) {
            ResultScreen::ScoreInfo info;
            info._factor = tier.factor;
            info._reward = tier.reward;
            screen._scoreInfos.push_back(info);
        }
        screen._delayBeforeShow = fields.delayBeforeShow;
        screen._rewardLabel = fields.rewardLabel;
        screen._adsRewardLabel = fields.adsRewardLabel;
        screen._animator = fields.animator;
        screen._averageSpeedLabel = fields.averageSpeedLabel;
        screen._levelToShowInterstitial = fields.levelToShowInterstitial;
        screen._unitIds = fields.unitIds;
    }
};

template <>
struct engine::Authoring<RemoteConfigInt, ResultTestTag> {
    /// As if the config had been enabled and read `value` (or never enabled, for none).
    static std::shared_ptr<const RemoteConfigInt> Make(std::optional<int> value) {
        auto config = std::make_shared<RemoteConfigInt>();
        config->_value = value;
        return config;
    }
};

namespace {

template <class T>
using ResultAuthor = engine::Authoring<T, ResultTestTag>;
using testing_support::SharedAuthoring;

/// The tiers of the worked example.
const std::vector<Tier> kExampleTiers{{0.0f, 10}, {0.5f, 20}, {0.8f, 40}};
// No tier has this index, so a Count still at 99 means the fill has not happened.
constexpr int kCountBeforeFill = 99;
constexpr float kDelay = 0.5f;
/// A binary fraction under the frame cap, so times add up exactly.
constexpr float kStep = 1.0f / 16.0f;

/// What the screen makes happen, in order.
class Happenings {
public:
    // The handlers are bound to this address, hence no copying, and the destructor has to remove
    // all four because the events are static and outlive the object.
    Happenings() {
        GameEvents::OnSoftCurrencyChanged.Subscribe<&Happenings::SoftCurrencyChanged>(this);
        GameEvents::OnLevelRestarted.Subscribe<&Happenings::LevelRestarted>(this);
        Advertising::AdvertisingManager::OnTryShowInterstitial.Subscribe<&Happenings::TryShowInterstitial>(this);
        Advertising::AdvertisingManager::OnTryShowRewarded.Subscribe<&Happenings::TryShowRewarded>(this);
    }
    Happenings(const Happenings&) = delete;
    Happenings& operator=(const Happenings&) = delete;
    ~Happenings() {
        GameEvents::OnSoftCurrencyChanged.Unsubscribe<&Happenings::SoftCurrencyChanged>(this);
        GameEvents::OnLevelRestarted.Unsubscribe<&Happenings::LevelRestarted>(this);
        Advertising::AdvertisingManager::OnTryShowInterstitial.Unsubscribe<&Happenings::TryShowInterstitial>(this);
        Advertising::AdvertisingManager::OnTryShowRewarded.Unsubscribe<&Happenings::TryShowRewarded>(this);
    }

    /// What happened since the last call.
    std::vector<std::string> Take() { return std::exchange(_seen, {}); }

private:
    void SoftCurrencyChanged(int balance) { _seen.push_back("balance " + std::to_string(balance)); }
    void LevelRestarted() { _seen.emplace_back("restart"); }
    void TryShowInterstitial() { _seen.emplace_back("interstitial"); }
    void TryShowRewarded() { _seen.emplace_back("rewarded"); }

    std::vector<std::string> _seen;
};

using Seen = std::vector<std::string>;

// Initialising and loading take two frames each and a fill rate of 1 leaves nothing to chance, so
// a video is ready soon. A loaded one lasts 1000 s, far beyond the 62.5 s that one StepUntil can
// run.
sdk::AdsSettings FastFillingNetwork() {
    sdk::AdsSettings settings;
    settings.initializeSeconds = 2 * kStep;
    settings.loadSeconds = 2 * kStep;
    settings.fillRate = 1.0f;
    settings.lifetimeSeconds = 1000.0f;
    settings.endCardSeconds = 0.5f;
    settings.rewardedVideo = {2.0f, 1.0f};
    return settings;
}

/// How a test world differs from the worked example.
struct ResultSetup {
    std::vector<Tier> tiers = kExampleTiers;
    /// None: the registry holds no income upgrade.
    std::optional<double> incomeCoeff = 1.5;
    /// The remote interstitial threshold; none when the config has no value.
    std::optional<int> levelToShowInterstitial;
    int balance = 100;
    int levelIndex = 1;

    // The setters return the object itself, so a temporary can be adjusted and handed to
    // ResultWorld in one expression; ResultWorld reads it only while constructing.
    ResultSetup& Tiers(std::vector<Tier> value) { tiers = std::move(value); return *this; }
    ResultSetup& IncomeCoeff(std::optional<double> value) { incomeCoeff = value; return *this; }
    ResultSetup& InterstitialAfterLevel(std::optional<int> threshold, int index) {
        levelToShowInterstitial = threshold;
        levelIndex = index;
        return *this;
    }
    ResultSetup& Balance(int value) { balance = value; return *this; }
};

/// A result screen with its labels and animator, an upgrades registry and a working ad network.
class ResultWorld {
public:
    explicit ResultWorld(const ResultSetup& setup = ResultSetup()) : ads(FastFillingNetwork(), 3) {
        engine::Scene& scene = game.Scene();
        scene.ProvideService(ads);
        game.Prefs().SetInt(PrefsKeys::SOFT_CURRENCY, setup.balance);
        game.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, setup.levelIndex);

        // The only upgrade, if any, is an income upgrade of one level.
        testing_support::UpgradeTables tables;
        // Without a coefficient the registry is still built, only empty, which is a different
        // situation from having no registry.
        if (setup.incomeCoeff) tables.push_back(testing_support::IncomeUpgradeTable({{.coeff = *setup.incomeCoeff}}));
        testing_support::AddUpgradesRegistry(scene, std::move(tables)).Initialize();

        // One UnitIds object serves both the manager and the screen, so both speak of the same
        // rewarded unit.
        const auto unitIds = SharedAuthoring<Advertising::UnitIds>::Make(kInterstitialUnit, kRewardedUnit, "banner-unit");
        SharedAuthoring<Advertising::AdvertisingManager>::UnitIds(
            scene.CreateObject("Ads").AddComponent<Advertising::AdvertisingManager>(), unitIds);
        ads.Initialize();

        engine::GameObject& root = scene.CreateObject("ResultScreen");
        animator = &root.AddComponent<engine::Animator>(ScreenAnimations());
        rewardLabel = &Label(root, "Reward");
        adsRewardLabel = &Label(root, "AdsReward");
        averageSpeedLabel = &Label(root, "AverageSpeed");
        screen = &root.AddComponent<ResultScreen>();
        ResultAuthor<ResultScreen>::Apply(*screen, {setup.tiers, kDelay, rewardLabel, adsRewardLabel, animator,
                                              averageSpeedLabel,
                                              ResultAuthor<RemoteConfigInt>::Make(setup.levelToShowInterstitial), unitIds});
    }

    // Happenings goes first and the game second, because the final check would otherwise find the
    // four handlers of Happenings and those of objects still in the scene.
    void TearDown() {
        happenings.reset();
        game.TearDown();
        testing_support::ExpectNoStaticEventHandlers();
    }

    /// Frames of the game and of the ad network, as the application runs them.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Game and network advance in turn, one frame each, so neither clock runs ahead of the
            // other by more than a frame.
            game.Step(1, kStep);
            ads.Update(kStep);
        }
    }
    template <class Predicate>
    bool StepUntil(Predicate done) {
        // Gives up after 1000 frames, 62.5 s, and then returns false, so a condition that never
        // comes fails the test rather than hanging it. A condition already met costs no frame.
        for (int i = 0; i < 1000 && !done(); ++i) Step();
        return done();
    }

    // The pointer is good only during the call when the caller passes a temporary, as
    // ShowExampleDrive does.
    void Show(const ResultInfo& info) { screen->Show(&info); }
    /// The worked example's drive: average speed 25 of a top speed 40.
    void ShowExampleDrive() { Show(ResultInfo(40.0f, 1000.0f, 40.0f)); }

    // More than a query: it runs the world until the manager reports the rewarded unit as ready,
    // so time passes for the screen too.
    bool RewardedVideoReady() {
        return StepUntil([] {
            return Advertising::AdvertisingManager::Instance().UnitStatus(kRewardedUnit) ==
                   Advertising::AdvertisingManager::AdsUnitStatus::Ready;
        });
    }
    engine::Button* AdCloseButton() { return game.Scene().GetUI().FindActiveButton("AdCloseButton"); }

    std::vector<std::string> Labels() const {
        return {averageSpeedLabel->GetText(), rewardLabel->GetText(), adsRewardLabel->GetText()};
    }
    int Balance() { return game.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0); }

    // Declared before the game, so it is destroyed after the scene that was given it as a service.
    sdk::AdsSdk ads;
    testing_support::GameTestScene game;
    // Optional so that TearDown can end the recording before the handlers are checked.
    std::optional<Happenings> happenings{std::in_place};
    ResultScreen* screen = nullptr;
    engine::Animator* animator = nullptr;
    engine::Text* rewardLabel = nullptr;
    engine::Text* adsRewardLabel = nullptr;
    engine::Text* averageSpeedLabel = nullptr;

private:
    static engine::Text& Label(engine::GameObject& root, std::string name) {
        return root.GetScene().CreateObject(std::move(name), &root.GetTransform()).AddComponent<engine::Text>();
    }

    /// "Idle" leads from anywhere to Idle, "Fill" from Idle to Filled.
    static std::shared_ptr<const engine::AnimatorController> ScreenAnimations() {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = "result screen";
        // The first state is not Idle, so reaching Idle proves that its trigger was fired; Filled
        // can be entered only from Idle.
        controller->states = {{"Start", {}}, {"Idle", {}}, {"Filled", {}}};
        controller->triggers = {"Idle", "Fill"};
        controller->integers = {{"Count", kCountBeforeFill}};
        controller->transitions = {{std::nullopt, "Idle", "Idle", {}, std::nullopt},
                                   {"Idle", "Filled", "Fill", {}, std::nullopt}};
        return controller;
    }
};

// The average speed is distance / time, shown × 2.24 and cut: 1000 / 40 = 25 gives 56. Its share
// of the top speed, 25 / 40 = 0.625, reaches the tier at 0.5, which has index 1: 20 × 1.5 = 30,
// and three times that for a video. A share exactly on a threshold counts as reached: 800 / 25 =
// 32, and 32 / 40 = 0.8.
TEST(ResultRating, TierRewardAndLabelsFollowTheSpeedFactor) {
    struct Case {
        const char* name;
        std::vector<Tier> tiers;
        double incomeCoeff;
        ResultInfo drive;
        std::vector<std::string> labels;  // average speed, reward, video reward
        int count;
    };
    const std::vector<Tier> zeroFirst{{0.0f, 0}, {0.5f, 20}};
    // Below the lowest threshold the first tier's reward is still paid, 10 × 1.5 = 15, but Count
    // is −1. The reward is cut before it is tripled: 10 × 1.25 = 12.5 becomes 12, and the video
    // pays 36, not 37. A missing time or top speed counts as a share of 0 instead of dividing by
    // zero.
    const Case cases[] = {
        {"worked example", kExampleTiers, 1.5, {40.0f, 1000.0f, 40.0f}, {"56", "30", "90"}, 1},
        {"factor exactly on a threshold", kExampleTiers, 1.5, {25.0f, 800.0f, 40.0f}, {"71", "60", "180"}, 2},
        {"above every threshold", kExampleTiers, 1.0, {10.0f, 500.0f, 40.0f}, {"112", "40", "120"}, 2},
        {"below every threshold", {{0.3f, 10}, {0.5f, 20}}, 1.5, {40.0f, 400.0f, 40.0f}, {"22", "15", "45"}, -1},
        {"fractional reward truncated", kExampleTiers, 1.25, {40.0f, 200.0f, 40.0f}, {"11", "12", "36"}, 0},
        {"zero-reward tier", zeroFirst, 1.5, {40.0f, 400.0f, 40.0f}, {"22", "0", "0"}, 0},
        {"no driving time", kExampleTiers, 1.5, {0.0f, 1000.0f, 40.0f}, {"0", "15", "45"}, 0},
        {"no top speed", kExampleTiers, 1.5, {40.0f, 1000.0f, 0.0f}, {"56", "15", "45"}, 0},
        {"no tiers", {}, 1.5, {40.0f, 1000.0f, 40.0f}, {"56", "0", "0"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultWorld world(ResultSetup().Tiers(c.tiers).IncomeCoeff(c.incomeCoeff));
        world.Show(c.drive);
        EXPECT_EQ(world.Labels(), c.labels);
        // The delay takes 0.5 / (1/16) = 8 frames, and one more lets the fill go through.
        world.Step(static_cast<int>(kDelay / kStep) + 1);
        EXPECT_EQ(world.animator->GetInteger("Count"), c.count);
        world.TearDown();
    }
}

TEST(ResultRating, FillWaitsForTheDelayAndEveryShowingStartsOverFromIdle) {
    ResultWorld world;
    world.ShowExampleDrive();
    // Seven frames, one short of the delay; the two stepped further down bring it to nine.
    world.Step(static_cast<int>(kDelay / kStep) - 1);
    EXPECT_EQ(world.animator->CurrentStateName(), "Idle");
    EXPECT_EQ(world.animator->GetInteger("Count"), kCountBeforeFill);
    world.Step(2);
    EXPECT_EQ(world.animator->GetInteger("Count"), 1);
    EXPECT_EQ(world.animator->CurrentStateName(), "Filled");

    // The next showing rates its own drive.
    world.screen->OnClaimButtonClickedHandler();
    // 1300 / 40 = 32.5, a share of 0.8125, reaches the top tier: 40 × 1.5 = 60. The state has to
    // return to Idle although the last showing ended in Filled.
    world.Show(ResultInfo(40.0f, 1300.0f, 40.0f));
    world.Step();
    EXPECT_EQ(world.animator->CurrentStateName(), "Idle");
    EXPECT_EQ(world.rewardLabel->GetText(), "60");
    world.Step(static_cast<int>(kDelay / kStep) + 1);
    EXPECT_EQ(world.animator->GetInteger("Count"), 2);
    world.screen->OnClaimButtonClickedHandler();
    EXPECT_EQ(world.Balance(), 100 + 30 + 60);
    world.TearDown();
}

TEST(ResultRating, RegistryWithoutAnIncomeUpgradePaysTheRewardUnscaledAndSaysWhy) {
    std::vector<std::string> errors;
    // Installed before the world is built, so errors during the setup would be counted too;
    // messages of other levels are passed over.
    engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    ResultWorld world(ResultSetup().IncomeCoeff(std::nullopt));
    world.ShowExampleDrive();
    // The sink refers to the local list, so it is removed before that list goes out of scope, and
    // before TearDown could add to it.
    engine::Log::SetSink({});
    EXPECT_EQ(world.rewardLabel->GetText(), "20");
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("PlayerCarUpgradeIncome")));
    world.TearDown();
}

TEST(ResultClaim, PaysOnceRestartsOnceAndAsksForAnInterstitialOnlyPastTheThreshold) {
    struct Case {
        const char* name;
        std::optional<int> threshold;
        int levelIndex;
        bool interstitial;
    };
    // The level index has to be strictly greater: with a threshold of 2, index 3 asks and 2 does
    // not. Without a value even index 9 does not ask.
    const Case cases[] = {
        {"past the threshold", 2, 3, true},  {"far past it", 2, 9, true},  {"at the threshold", 2, 2, false},
        {"below the threshold", 2, 1, false}, {"no threshold value", std::nullopt, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultWorld world(ResultSetup().InterstitialAfterLevel(c.threshold, c.levelIndex));
        world.ShowExampleDrive();
        // The first claim settles the screen: neither a second claim nor the video button does
        // anything more, not even ask for a video. 30 is added to 100, then the interstitial is
        // asked for, and only then the level restarts.
        world.screen->OnClaimButtonClickedHandler();
        world.screen->OnClaimButtonClickedHandler();
        world.screen->OnAdsClaimButtonClicked();
        const Seen expected = c.interstitial ? Seen{"balance 130", "interstitial", "restart"}
                                             : Seen{"balance 130", "restart"};
        EXPECT_EQ(world.happenings->Take(), expected);
        EXPECT_EQ(world.Balance(), 130);
        world.TearDown();
    }
}

TEST(ResultClaim, AnnouncesTheBalanceEvenWhenNothingIsAddedAndNeverWrapsIt) {
    struct Case {
        const char* name;
        std::vector<Tier> tiers;
        int balance;
        int paidBalance;
    };
    // INT_MAX − 10 + 30 would overflow an int, so the balance stops at INT_MAX. A reward of zero
    // still raises the balance event, with the unchanged 100.
    const Case cases[] = {
        {"zero reward", {{0.0f, 0}}, 100, 100},
        {"near the largest storable balance", kExampleTiers, INT_MAX - 10, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultWorld world(ResultSetup().Tiers(c.tiers).Balance(c.balance));
        world.ShowExampleDrive();
        world.screen->OnClaimButtonClickedHandler();
        EXPECT_EQ(world.happenings->Take(), (Seen{"balance " + std::to_string(c.paidBalance), "restart"}));
        EXPECT_EQ(world.Balance(), c.paidBalance);
        world.TearDown();
    }
}

TEST(ResultAdsClaim, VideoClosedEarlyPaysNothingAndANormalClaimStillPaysTheSingleReward) {
    // Threshold 0 and index 5 make an interstitial due, so its absence after the video and its
    // presence after the normal claim both mean something.
    ResultWorld world(ResultSetup().InterstitialAfterLevel(0, 5));
    world.ShowExampleDrive();

    // Before any video has loaded the press only asks for one.
    world.screen->OnAdsClaimButtonClicked();
    EXPECT_EQ(world.happenings->Take(), Seen{"rewarded"});

    ASSERT_TRUE(world.RewardedVideoReady());
    world.screen->OnAdsClaimButtonClicked();
    ASSERT_TRUE(world.StepUntil([&] { return world.AdCloseButton() != nullptr; }));
    world.AdCloseButton()->OnPointerClick({});
    ASSERT_TRUE(world.StepUntil([&] { return !world.ads.IsShowingAd(); }));
    EXPECT_EQ(world.happenings->Take(), Seen{"rewarded"});
    EXPECT_EQ(world.Balance(), 100);

    // The abandoned video left the reward unclaimed, so the single 30 can still be paid.
    world.screen->OnClaimButtonClickedHandler();
    EXPECT_EQ(world.happenings->Take(), (Seen{"balance 130", "interstitial", "restart"}));
    world.TearDown();
}

TEST(ResultAdsClaim, VideoWatchedToTheEndPaysThreeTimesWithoutAnInterstitialAndOnlyOnce) {
    // An interstitial would be due here as well; claiming through a video is what leaves it out.
    // The balance becomes 100 + 3 × 30 = 190.
    ResultWorld world(ResultSetup().InterstitialAfterLevel(0, 5));
    world.ShowExampleDrive();
    ASSERT_TRUE(world.RewardedVideoReady());
    world.screen->OnAdsClaimButtonClicked();
    // Waits for the start first: before it no ad is showing either, and the wait for the end would
    // succeed at once.
    ASSERT_TRUE(world.StepUntil([&] { return world.ads.IsShowingAd(); }));
    ASSERT_TRUE(world.StepUntil([&] { return !world.ads.IsShowingAd(); }));
    EXPECT_EQ(world.happenings->Take(), (Seen{"rewarded", "balance 190", "restart"}));

    world.screen->OnClaimButtonClickedHandler();
    world.screen->OnAdsClaimButtonClicked();
    EXPECT_EQ(world.happenings->Take(), Seen{});
    EXPECT_EQ(world.Balance(), 190);
    world.TearDown();
}

TEST(ResultAdsClaim, VideoThatEndsAfterTheRewardWasClaimedPaysNothingMore) {
    ResultWorld world;
    world.ShowExampleDrive();
    ASSERT_TRUE(world.RewardedVideoReady());
    world.screen->OnAdsClaimButtonClicked();
    // No frame has passed since the press, so the reward is claimed while the video is still to
    // come. The video plays to its end all the same, but finds nothing left to pay.
    world.screen->OnClaimButtonClickedHandler();
    ASSERT_TRUE(world.StepUntil([&] { return world.ads.IsShowingAd(); }));
    ASSERT_TRUE(world.StepUntil([&] { return !world.ads.IsShowingAd(); }));
    EXPECT_EQ(world.happenings->Take(), (Seen{"rewarded", "balance 130", "restart"}));
    world.TearDown();
}

TEST(ResultAdsClaim, VideoThatEndsAfterTheScreenIsGoneIsIgnored) {
    ResultWorld world;
    world.ShowExampleDrive();
    ASSERT_TRUE(world.RewardedVideoReady());
    world.screen->OnAdsClaimButtonClicked();
    // The screen that asked for the video no longer exists when it ends, so the result must lead
    // to no payment and no restart.
    world.game.Scene().Destroy(&world.screen->GetGameObject());
    ASSERT_TRUE(world.StepUntil([&] { return world.ads.IsShowingAd(); }));
    ASSERT_TRUE(world.StepUntil([&] { return !world.ads.IsShowingAd(); }));
    EXPECT_EQ(world.happenings->Take(), Seen{"rewarded"});
    EXPECT_EQ(world.Balance(), 100);
    world.TearDown();
}

}  // namespace
