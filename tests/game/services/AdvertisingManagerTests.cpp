/*
 * Exercises the ad manager by raising the SDK's callbacks by hand and comparing, in exact order,
 * the SDK calls and static events that follow. The base fixture provides the SDK to a scene,
 * builds the manager there with three unit ids and only then attaches the log, so each test starts
 * with an empty list. Most tests bring a unit to a status, empty the log with Take, raise one
 * callback, then check both the log and the status. Teardown removes the log, then the scene, and
 * then expects the SDK's callbacks to have no subscribers. The last fixture lets the SDK's own
 * Update deliver the callbacks instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/ShowInterstitialButton.h"
#include "game/services/UnitIds.h"
#include "sdk/ads/AdsSdk.h"
#include "support/AdvertisingBuilder.h"
#include "support/GameSceneTest.h"
#include "support/GameTestScene.h"

namespace {
// Keeps the specialisation below apart from any other for the same component. It sits in an
// unnamed namespace, so another test file can declare a tag of the same name without a clash.
struct AdsTestTag {};
}  // namespace

using Advertising::AdvertisingManager;
using Status = AdvertisingManager::AdsUnitStatus;

template <>
struct engine::Authoring<ShowInterstitialButton, AdsTestTag> {
    // Writes the button's ids directly, so they must be in place before the button is clicked. The
    // button shares ownership of the ids.
    static void UnitIds(ShowInterstitialButton& button, std::shared_ptr<const Advertising::UnitIds> ids) {
        button._unitIds = std::move(ids);
    }
};

// Found by gtest through the status's namespace.
namespace Advertising {
// Lets a failed comparison print the status by name. The names are picked by the enumerator's
// numeric value, so they must stay in the enum's order, and a new status needs an entry of its own
// here.
static void PrintTo(AdvertisingManager::AdsUnitStatus status, std::ostream* out) {
    constexpr const char* kNames[] = {"None", "Requesting", "Failed", "Ready"};
    *out << kNames[static_cast<int>(status)];
}
}  // namespace Advertising

namespace {

using testing_support::SharedAuthoring;

// The three ids differ, so a call made for the wrong unit shows up as a different log entry.
const std::string kInterstitial = "0f3c9a5e7b1d4c2a8e6f0b9d3a5c7e1f";
const std::string kRewarded = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
const std::string kBanner = "55aa55aa55aa55aa55aa55aa55aa55aa";

/// Writes down, in order, the manager's SDK calls ("call <name> <unit>") and its static events
/// ("event <name>").
class AdsLog {
public:
    // Each subscription is bound to this object's address and has its matching line in the
    // destructor; the two lists must change together.
    explicit AdsLog(sdk::AdsSdk& ads) : _ads(ads) {
        _ads.OnTrace.Subscribe<&AdsLog::Ads_OnTrace>(this);
        AdvertisingManager::OnTryShowInterstitial.Subscribe<&AdsLog::TryShowInterstitial>(this);
        AdvertisingManager::OnShowInterstitial.Subscribe<&AdsLog::ShowInterstitial>(this);
        AdvertisingManager::OnTryShowRewarded.Subscribe<&AdsLog::TryShowRewarded>(this);
        AdvertisingManager::OnShowRewarded.Subscribe<&AdsLog::ShowRewarded>(this);
    }
    // A copy would have no subscriptions of its own, yet its destructor would still try to remove
    // them.
    AdsLog(const AdsLog&) = delete;
    AdsLog& operator=(const AdsLog&) = delete;
    // The manager's events are static and the SDK outlives the log, so a handler left behind would
    // write into a destroyed object.
    ~AdsLog() {
        _ads.OnTrace.Unsubscribe<&AdsLog::Ads_OnTrace>(this);
        AdvertisingManager::OnTryShowInterstitial.Unsubscribe<&AdsLog::TryShowInterstitial>(this);
        AdvertisingManager::OnShowInterstitial.Unsubscribe<&AdsLog::ShowInterstitial>(this);
        AdvertisingManager::OnTryShowRewarded.Unsubscribe<&AdsLog::TryShowRewarded>(this);
        AdvertisingManager::OnShowRewarded.Unsubscribe<&AdsLog::ShowRewarded>(this);
    }

    /// The entries written since the last call.
    std::vector<std::string> Take() { return std::exchange(_entries, {}); }

private:
    // Trace records of other kinds are dropped, so the callbacks a test raises itself do not have
    // to appear in its expected list.
    void Ads_OnTrace(const sdk::AdsTraceRecord& record) {
        if (record.kind == sdk::AdsTraceKind::Call) {
            _entries.push_back("call " + std::string(record.name) + " " + std::string(record.unit));
        }
    }
    void TryShowInterstitial() { _entries.emplace_back("event OnTryShowInterstitial"); }
    void ShowInterstitial() { _entries.emplace_back("event OnShowInterstitial"); }
    void TryShowRewarded() { _entries.emplace_back("event OnTryShowRewarded"); }
    void ShowRewarded() { _entries.emplace_back("event OnShowRewarded"); }

    sdk::AdsSdk& _ads;
    std::vector<std::string> _entries;
};

/// Every completion call of rewarded videos, in order.
struct Completions {
    std::vector<bool> calls;
    // The returned function points back to this object, which must therefore outlive any call the
    // manager can still make. The vector keeps one entry per call, so both a missing and a
    // repeated completion can be told from a single one.
    std::function<void(bool)> Callback() {
        return [this](bool rewardGranted) { calls.push_back(rewardGranted); };
    }
};

class AdvertisingManagerTest : public testing_support::GameSceneTest {
protected:
    // The SDK is provided before the manager is built, and the unit ids are written inside the
    // Construct callback, before it hands the object back to the scene. The default settings let
    // gtest create the fixture without arguments, while a derived fixture can pass its own.
    explicit AdvertisingManagerTest(sdk::AdsSettings settings = {}) : ads(std::move(settings), 7) {
        game.Scene().ProvideService(ads);
        game.Scene().Construct([](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateObject("advertising");
            SharedAuthoring<AdvertisingManager>::UnitIds(
                object.AddComponent<AdvertisingManager>(),
                SharedAuthoring<Advertising::UnitIds>::Make(kInterstitial, kRewarded, kBanner));
            return object;
        });
        manager = &AdvertisingManager::Instance();
        // Attached last, so anything the manager calls while it is being built stays out of the
        // tests' lists.
        log.emplace(ads);
    }

    // The order matters: the log's own handlers go first, then the scene with the manager. Members
    // of the base class are destroyed after ads, so the scene has to be torn down here while the
    // SDK still exists.
    void TearDown() override {
        log.reset();
        GameSceneTest::TearDown();
        // This is only meaningful after the scene is gone, since the manager listens while it is
        // enabled. OnTrace is not in the list because the log is its subscriber, not the manager.
        EXPECT_TRUE(ads.OnSdkInitialized.IsEmpty() && ads.OnInterstitialLoaded.IsEmpty() &&
                    ads.OnInterstitialShown.IsEmpty() && ads.OnInterstitialFailed.IsEmpty() &&
                    ads.OnInterstitialExpired.IsEmpty() && ads.OnRewardedVideoLoaded.IsEmpty() &&
                    ads.OnRewardedVideoShown.IsEmpty() && ads.OnRewardedVideoFailed.IsEmpty() &&
                    ads.OnRewardedVideoExpired.IsEmpty() && ads.OnRewardedVideoClosed.IsEmpty() &&
                    ads.OnRewardedVideoReceivedReward.IsEmpty())
            << "the manager left an SDK callback subscribed";
    }

    /// A rewarded unit with a loaded video, as after the SDK's loaded callback.
    void LoadRewarded(const std::string& unitId) {
        // No request needs to come first: the manager takes a loaded callback for a unit in status
        // None and makes it Ready. Take then discards what this wrote, so the next Take shows only
        // the step under test.
        ads.OnRewardedVideoLoaded.Raise(unitId);
        log->Take();
    }

    // The SDK outlives the scene, as in the application.
    sdk::AdsSdk ads;
    // Owned by the scene, so it must not be used once TearDown has run.
    AdvertisingManager* manager = nullptr;
    // Optional so that it can be made after the manager and destroyed before the scene, rather
    // than at the fixture's own start and end.
    std::optional<AdsLog> log;
};

// What differs between the two kinds of unit that the game shows.
struct UnitKind {
    // Used only in the trace message that names a failing case.
    const char* name;
    // A plain function pointer, so the lambdas assigned to it cannot capture anything; the manager
    // and the unit come in as arguments.
    void (*show)(AdvertisingManager&, const std::string&);
    // This and showCall end in a space because the test appends the unit id directly; tryEvent
    // stands alone, as the static events carry no unit.
    const char* requestCall;
    const char* showCall;
    const char* tryEvent;
    // Pointers to members rather than to events, since the tables are built before any SDK object
    // exists. A test binds them to its own SDK with (ads.*kind->loaded).
    engine::Event<const std::string&> sdk::AdsSdk::*loaded;
    engine::Event<const std::string&, std::string_view> sdk::AdsSdk::*failed;
    engine::Event<const std::string&> sdk::AdsSdk::*expired;
};

const UnitKind kInterstitialKind{
    "interstitial",
    [](AdvertisingManager& manager, const std::string& unitId) { manager.ShowInterstitial(unitId); },
    "call RequestInterstitial ",
    "call ShowInterstitial ",
    "event OnTryShowInterstitial",
    &sdk::AdsSdk::OnInterstitialLoaded,
    &sdk::AdsSdk::OnInterstitialFailed,
    &sdk::AdsSdk::OnInterstitialExpired,
};
// The show function passes a completion that does nothing, because the shared table looks only at
// calls and statuses. Completions have tests of their own further down.
const UnitKind kRewardedKind{
    "rewarded video",
    [](AdvertisingManager& manager, const std::string& unitId) { manager.ShowRewarded(unitId, [](bool) {}); },
    "call RequestRewardedVideo ",
    "call ShowRewardedVideo ",
    "event OnTryShowRewarded",
    &sdk::AdsSdk::OnRewardedVideoLoaded,
    &sdk::AdsSdk::OnRewardedVideoFailed,
    &sdk::AdsSdk::OnRewardedVideoExpired,
};

// Runs the same seven rows for both kinds of unit, so a difference between interstitials and
// rewarded videos in these transitions fails here.
TEST_F(AdvertisingManagerTest, UnitStatusTableCommonToBothKinds) {
    enum class Action { Show, Loaded, Failed, Expired };
    // Names the entries independently of the kind; the loop below turns them into the kind's own
    // text.
    enum class Expect { Request, Show, Try };
    struct Row {
        const char* name;
        Status from;
        Action action;
        std::vector<Expect> expected;
        Status to;
    };
    // The order within each expected list counts: the request or show call comes before the try
    // event. A failure puts the unit back to None, not Failed, so a later show call requests
    // again, whereas an expiry requests at once by itself.
    const std::vector<Row> rows = {
        {"show call on a unit never seen", Status::None, Action::Show, {Expect::Request, Expect::Try},
         Status::Requesting},
        {"show call while requesting", Status::Requesting, Action::Show, {Expect::Try}, Status::Requesting},
        {"show call when ready", Status::Ready, Action::Show, {Expect::Show, Expect::Try}, Status::Ready},
        {"loaded", Status::Requesting, Action::Loaded, {}, Status::Ready},
        {"failed: no new request", Status::Requesting, Action::Failed, {}, Status::None},
        {"failed while ready", Status::Ready, Action::Failed, {}, Status::None},
        {"expired", Status::Ready, Action::Expired, {Expect::Request}, Status::Requesting},
    };
    // Keeps counting across both kinds: interstitials use unit1 to unit7 and rewarded videos unit8
    // to unit14.
    int caseNumber = 0;
    for (const UnitKind* kind : {&kInterstitialKind, &kRewardedKind}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind->name) + ": " + row.name);
            // A unit of its own per case, so the cases do not share a status.
            const std::string unitId = "unit" + std::to_string(++caseNumber);
            // Starting statuses are reached through the same calls the game and the SDK make. None
            // needs no step because the unit is new, and a row starting from any other status
            // would stop at the assertion below.
            if (row.from == Status::Requesting) kind->show(*manager, unitId);
            if (row.from == Status::Ready) (ads.*kind->loaded).Raise(unitId);
            ASSERT_EQ(manager->UnitStatus(unitId), row.from);
            // Drops what the preparation wrote, such as the request made to reach Requesting.
            log->Take();

            switch (row.action) {
                case Action::Show: kind->show(*manager, unitId); break;
                case Action::Loaded: (ads.*kind->loaded).Raise(unitId); break;
                case Action::Failed: (ads.*kind->failed).Raise(unitId, "NO_FILL"); break;
                case Action::Expired: (ads.*kind->expired).Raise(unitId); break;
            }

            // For the last rewarded row this gives "call RequestRewardedVideo unit14" and nothing
            // else.
            std::vector<std::string> expected;
            for (Expect entry : row.expected) {
                switch (entry) {
                    case Expect::Request: expected.push_back(kind->requestCall + unitId); break;
                    case Expect::Show: expected.push_back(kind->showCall + unitId); break;
                    case Expect::Try: expected.emplace_back(kind->tryEvent); break;
                }
            }
            // The whole list is compared, so an extra call fails as well as a missing one. Rows
            // with an empty list check that the callback causes no call or event.
            EXPECT_EQ(log->Take(), expected);
            EXPECT_EQ(manager->UnitStatus(unitId), row.to);
        }
    }
}

// The banner is prepared but not requested, which is why its status stays None while the other two
// are Requesting.
TEST_F(AdvertisingManagerTest, SdkInitialisedPreparesAllThreeUnitsAndRequestsTheTwoShown) {
    ads.OnSdkInitialized.Raise("");

    // Preparation of all three units comes before the first request, and the comparison holds the
    // manager to that order.
    EXPECT_EQ(log->Take(), (std::vector<std::string>{
                               "call LoadInterstitialPluginsForAdUnits " + kInterstitial,
                               "call LoadRewardedVideoPluginsForAdUnits " + kRewarded,
                               "call LoadBannerPluginsForAdUnits " + kBanner,
                               "call RequestInterstitial " + kInterstitial,
                               "call RequestRewardedVideo " + kRewarded,
                           }));
    EXPECT_EQ(manager->UnitStatus(kInterstitial), Status::Requesting);
    EXPECT_EQ(manager->UnitStatus(kRewarded), Status::Requesting);
    EXPECT_EQ(manager->UnitStatus(kBanner), Status::None);
}

// The request goes out before the status is cleared, so the unit ends in None although a load is
// under way. That is what makes the following show call send a second request instead of only
// announcing the try.
TEST_F(AdvertisingManagerTest, InterstitialShownRequestsTheNextAtOnceAndLeavesTheUnitInNoneMeanwhile) {
    ads.OnInterstitialLoaded.Raise(kInterstitial);
    manager->ShowInterstitial(kInterstitial);
    log->Take();

    ads.OnInterstitialShown.Raise(kInterstitial);
    EXPECT_EQ(log->Take(),
              (std::vector<std::string>{"call RequestInterstitial " + kInterstitial, "event OnShowInterstitial"}));
    EXPECT_EQ(manager->UnitStatus(kInterstitial), Status::None);

    // A show call in that window asks a second time.
    manager->ShowInterstitial(kInterstitial);
    EXPECT_EQ(log->Take(),
              (std::vector<std::string>{"call RequestInterstitial " + kInterstitial, "event OnTryShowInterstitial"}));
    EXPECT_EQ(manager->UnitStatus(kInterstitial), Status::Requesting);
}

// Unlike an interstitial, a rewarded video keeps its Ready status and requests nothing when it is
// shown; its next request waits for the close.
TEST_F(AdvertisingManagerTest, RewardedVideoShownAnnouncesItAndLeavesTheStatus) {
    LoadRewarded(kRewarded);
    ads.OnRewardedVideoShown.Raise(kRewarded);
    EXPECT_EQ(log->Take(), std::vector<std::string>{"event OnShowRewarded"});
    EXPECT_EQ(manager->UnitStatus(kRewarded), Status::Ready);
}

// The completion is called on close, with true only if a reward callback came in between. The
// close also requests the next video and leaves the status at None.
TEST_F(AdvertisingManagerTest, RewardedVideoCompletesOnceWithWhetherItGrantedItsReward) {
    struct Case {
        const char* name;
        bool granted;
    };
    // The rewarded case runs first on the same unit, so a reward remembered too long would turn
    // the second result into true.
    for (const Case& c : {Case{"watched to the end", true}, Case{"closed early", false}}) {
        SCOPED_TRACE(c.name);
        Completions completions;
        LoadRewarded(kRewarded);
        manager->ShowRewarded(kRewarded, completions.Callback());
        ads.OnRewardedVideoShown.Raise(kRewarded);
        if (c.granted) ads.OnRewardedVideoReceivedReward.Raise(kRewarded, "coins", 1);
        // Clears the show entries, leaving only what the close itself causes for the check below.
        log->Take();

        ads.OnRewardedVideoClosed.Raise(kRewarded);
        EXPECT_EQ(completions.calls, std::vector<bool>{c.granted});
        EXPECT_EQ(log->Take(), std::vector<std::string>{"call RequestRewardedVideo " + kRewarded});
        EXPECT_EQ(manager->UnitStatus(kRewarded), Status::None);

        // The completion was used up by the first close, so the list must still hold exactly one
        // value.
        ads.OnRewardedVideoClosed.Raise(kRewarded);
        EXPECT_EQ(completions.calls, std::vector<bool>{c.granted}) << "a second close called it again";
    }
}

// Two videos of one unit run back to back, and only the first earns its reward. The separate
// recorders also show that closing the second does not call the first completion again.
TEST_F(AdvertisingManagerTest, RewardOfAnEarlierVideoDoesNotCarryOverToTheNext) {
    Completions first;
    Completions second;
    LoadRewarded(kRewarded);
    manager->ShowRewarded(kRewarded, first.Callback());
    ads.OnRewardedVideoReceivedReward.Raise(kRewarded, "coins", 1);
    ads.OnRewardedVideoClosed.Raise(kRewarded);

    // The first close left the unit in None, so it needs a new loaded callback before the second
    // video can be shown.
    LoadRewarded(kRewarded);
    manager->ShowRewarded(kRewarded, second.Callback());
    ads.OnRewardedVideoClosed.Raise(kRewarded);
    EXPECT_EQ(first.calls, std::vector<bool>{true});
    EXPECT_EQ(second.calls, std::vector<bool>{false});
}

// All three completions are dropped at the time of the call, not kept until a video arrives. Each
// call still announces a try, but only the first, made from None, sends a request.
TEST_F(AdvertisingManagerTest, RewardedRequestsThatFindNoVideoNeverComplete) {
    Completions dropped;
    manager->ShowRewarded(kRewarded, dropped.Callback());  // None: requests
    manager->ShowRewarded(kRewarded, dropped.Callback());  // Requesting: nothing
    manager->ShowRewarded(kRewarded, dropped.Callback());
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"call RequestRewardedVideo " + kRewarded, "event OnTryShowRewarded",
                                                     "event OnTryShowRewarded", "event OnTryShowRewarded"}));

    // Even a close the SDK reports later has nothing to complete.
    ads.OnRewardedVideoLoaded.Raise(kRewarded);
    // The video is loaded but was not shown, so this close finds no stored completion.
    ads.OnRewardedVideoClosed.Raise(kRewarded);
    EXPECT_TRUE(dropped.calls.empty());
}

// The loaded callback is not replayed on enabling: the unit is still None, so the next show call
// would request it again.
TEST_F(AdvertisingManagerTest, CallbacksWhileDisabledAreLost) {
    manager->SetEnabled(false);
    ads.OnInterstitialLoaded.Raise(kInterstitial);
    manager->SetEnabled(true);
    EXPECT_EQ(manager->UnitStatus(kInterstitial), Status::None);
}

// The unit starts in None, so a click leads to a request and a try event. The button gets all
// three ids, so picking a wrong one would change the logged unit.
TEST_F(AdvertisingManagerTest, DiagnosticButtonAsksForTheInterstitialUnit) {
    auto& button = game.Scene().CreateObject("show interstitial").AddComponent<ShowInterstitialButton>();
    engine::Authoring<ShowInterstitialButton, AdsTestTag>::UnitIds(
        button, SharedAuthoring<Advertising::UnitIds>::Make(kInterstitial, kRewarded, kBanner));
    button.Click();
    EXPECT_EQ(log->Take(),
              (std::vector<std::string>{"call RequestInterstitial " + kInterstitial, "event OnTryShowInterstitial"}));
}

// The simulated network end to end: callbacks arrive from Update, never inside a call.
class AdvertisingManagerWithNetworkTest : public AdvertisingManagerTest {
protected:
    AdvertisingManagerWithNetworkTest() : AdvertisingManagerTest(Settings()) {}

    // Static because its result is an argument to the base constructor, which runs before this
    // object is complete.
    static sdk::AdsSettings Settings() {
        sdk::AdsSettings settings;
        // These delays are short beside the 30 s limit of RunUntil, so running into that limit
        // means a callback did not come.
        settings.initializeSeconds = 0.5f;
        settings.loadSeconds = 1.0f;
        settings.fillRate = 1.0f;
        settings.endCardSeconds = 0.5f;
        settings.rewardedVideo = {2.0f, 1.0f};
        return settings;
    }
    /// Runs the network (and the game's frames beside it) until `done` holds or 30 s have passed.
    template <class Predicate>
    bool RunUntil(Predicate done) {
        // The condition passed to StepUntil also moves the network on by one frame, then tests
        // done, so the effect of a callback is seen in the frame that delivers it. The limit of
        // 1800 frames at 60 a second is 30 s.
        return game.StepUntil([&] {
            ads.Update(testing_support::GameTestScene::kFrame);
            return done();
        }, 1800);
    }
};

TEST_F(AdvertisingManagerWithNetworkTest, RewardedVideoWatchedToTheEndCompletesWithTrueThenLoadsTheNext) {
    ads.Initialize();
    // Must hold before the show call: without a ready video the completion would be dropped and
    // the next wait would run to its limit.
    ASSERT_TRUE(RunUntil([&] { return manager->UnitStatus(kRewarded) == Status::Ready; }));

    Completions completions;
    manager->ShowRewarded(kRewarded, completions.Callback());
    ASSERT_TRUE(RunUntil([&] { return !completions.calls.empty(); }));
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    // The close has put the status back to None, so this waits for the next video and is not
    // satisfied by the one just watched.
    EXPECT_TRUE(RunUntil([&] { return manager->UnitStatus(kRewarded) == Status::Ready; }));
}

}  // namespace
