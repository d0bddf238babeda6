/*
 * Drives the ads sdk by hand-stepped time and compares the callbacks it raises, written down as
 * text, with the expected list. CallbackLog subscribes to the sdk's events and gathers one entry
 * per callback; the fixture owns the scene, the sdk and the log, and its helpers empty the log as
 * they go. An ad can be shown only once the sdk has initialised, its unit has been prepared and a
 * request has loaded, which is what StartUp and LoadBoth bring about. Expected frame counts are
 * the seconds of TestSettings times ten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/content/ContentReport.h"
#include "sdk/ads/AdErrorCodes.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdsSdk.h"
#include "support/NamedCases.h"

using namespace sdk;

namespace {

using testing_support::PrintTo;

// Unit ids. They turn up again in the log entries, as in "VideoLoaded video".
const std::string kInterstitial = "inter";
const std::string kRewarded = "video";

// Timings chosen so that every phase lands on whole tenths of a second.
AdsSettings TestSettings() {
    AdsSettings settings;
    settings.initializeSeconds = 0.5f;
    settings.loadSeconds = 1.0f;
    // Every request finds an ad at this rate, so tests that use these settings unchanged don't
    // hang on the random seed.
    settings.fillRate = 1.0f;
    settings.lifetimeSeconds = 20.0f;
    settings.endCardSeconds = 1.0f;
    // Length first, then the time at which the close button appears. With the end card of 1 s
    // added, an interstitial left alone closes after 5 + 1 = 6 s (60 frames) and a rewarded video
    // after 10 + 1 = 11 s (110 frames).
    settings.interstitial = {5.0f, 3.0f};
    settings.rewardedVideo = {10.0f, 4.0f};
    settings.rewardLabel = "coins";
    settings.rewardAmount = 2;
    return settings;
}

// Writes every callback down as "<event> <unit> [<detail>]", the way the game would see them.
class CallbackLog {
public:
    // Subscribes this very object by address, so a log has to be built after its sdk and stay
    // where it is while the sdk raises events.
    explicit CallbackLog(AdsSdk& ads) {
        ads.OnSdkInitialized.Subscribe<&CallbackLog::Initialized>(this);
        ads.OnInterstitialLoaded.Subscribe<&CallbackLog::InterstitialLoaded>(this);
        ads.OnInterstitialShown.Subscribe<&CallbackLog::InterstitialShown>(this);
        ads.OnInterstitialFailed.Subscribe<&CallbackLog::InterstitialFailed>(this);
        ads.OnInterstitialExpired.Subscribe<&CallbackLog::InterstitialExpired>(this);
        ads.OnInterstitialDismissed.Subscribe<&CallbackLog::InterstitialDismissed>(this);
        ads.OnRewardedVideoLoaded.Subscribe<&CallbackLog::VideoLoaded>(this);
        ads.OnRewardedVideoShown.Subscribe<&CallbackLog::VideoShown>(this);
        ads.OnRewardedVideoFailed.Subscribe<&CallbackLog::VideoFailed>(this);
        ads.OnRewardedVideoExpired.Subscribe<&CallbackLog::VideoExpired>(this);
        ads.OnRewardedVideoClosed.Subscribe<&CallbackLog::VideoClosed>(this);
        ads.OnRewardedVideoReceivedReward.Subscribe<&CallbackLog::VideoReward>(this);
    }

    /// The entries written since the last call.
    std::vector<std::string> Take() { return std::exchange(_entries, {}); }

private:
    void Add(std::string entry) { _entries.push_back(std::move(entry)); }
    void Initialized(const std::string& unit) { Add("Initialized " + unit); }
    void InterstitialLoaded(const std::string& unit) { Add("InterstitialLoaded " + unit); }
    void InterstitialShown(const std::string& unit) { Add("InterstitialShown " + unit); }
    // The error arrives as a view; turning it into a std::string lets it be joined to the entry,
    // which then owns its text after the callback has returned.
    void InterstitialFailed(const std::string& unit, std::string_view error) {
        Add("InterstitialFailed " + unit + " " + std::string(error));
    }
    void InterstitialExpired(const std::string& unit) { Add("InterstitialExpired " + unit); }
    void InterstitialDismissed(const std::string& unit) { Add("InterstitialDismissed " + unit); }
    void VideoLoaded(const std::string& unit) { Add("VideoLoaded " + unit); }
    void VideoShown(const std::string& unit) { Add("VideoShown " + unit); }
    void VideoFailed(const std::string& unit, std::string_view error) { Add("VideoFailed " + unit + " " + std::string(error)); }
    void VideoExpired(const std::string& unit) { Add("VideoExpired " + unit); }
    void VideoClosed(const std::string& unit) { Add("VideoClosed " + unit); }
    // The one entry with two details: label, then amount, as in "VideoReward video coins 2".
    void VideoReward(const std::string& unit, const std::string& label, int amount) {
        Add("VideoReward " + unit + " " + label + " " + std::to_string(amount));
    }

    std::vector<std::string> _entries;
};

using Entries = std::vector<std::string>;

// Gives each test a fresh scene, sdk and log. The sdk's clock moves only when a test calls Update,
// directly or through a helper.
class AdsSdkTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever the order here: the scene, then
    // the sdk, then the log that subscribes to it. Keep the declarations in that order.
    explicit AdsSdkTest(AdsSettings settings = TestSettings()) : ads(std::move(settings), 7), log(ads) {}

    // Initialised, both units prepared, nothing requested yet.
    void StartUp() {
        // The 0.5 s step is exactly the initialisation time of TestSettings. The "Initialized"
        // entry it causes is dropped at the end, so a test that starts here sees only its own
        // callbacks.
        ads.Initialize("banner");
        ads.Update(0.5f);
        ads.LoadInterstitialPluginsForAdUnits({kInterstitial});
        ads.LoadRewardedVideoPluginsForAdUnits({kRewarded});
        log.Take();
    }

    // Needs StartUp first, as requests for units that aren't prepared are refused. One step of 1 s
    // covers the whole load time, and both "Loaded" entries are thrown away. Both ads then have 20
    // s before they expire.
    void LoadBoth() {
        ads.RequestInterstitial(kInterstitial);
        ads.RequestRewardedVideo(kRewarded);
        ads.Update(1.0f);
        log.Take();
    }

    // Frames of 0.1 s; returns the callbacks they raised.
    Entries Run(int frames) {
        // 0.1f has no exact binary form, yet tests expect phases to end on an exact frame, even
        // after 200 of them, so the sdk's timing has to bear the rounding. Entries logged before
        // the first frame are returned too.
        for (int i = 0; i < frames; ++i) ads.Update(0.1f);
        return log.Take();
    }

    // Finds active buttons only, so the result is null while no ad is up or its countdown still
    // runs.
    engine::Button* CloseButton() { return scene.GetUI().FindActiveButton("AdCloseButton"); }

    // Presses and releases the same pointer at the centre of the rect, then delivers both at once.
    // The click goes to whatever lies on top at that point, which need not be the owner of `rect`.
    void Click(const engine::UIRect& rect) {
        const engine::Vector2 at = engine::UISystem::ScreenCentre(rect);
        scene.GetUI().QueuePointerDown(0, at);
        scene.GetUI().QueuePointerUp(0, at);
        scene.GetUI().DeliverInput();
    }

    // The sdk is never handed this scene, but the screen it puts up is found here under the name
    // "AdScreen".
    engine::Scene scene;
    AdsSdk ads;
    CallbackLog log;
};

// Four frames reach 0.4 s and bring only the refusal; the fifth reaches 0.5 s and completes the
// start-up. Preparing the unit early doesn't help the request. The second Initialize raises
// nothing, even after another full second.
TEST_F(AdsSdkTest, InitialisesAfterItsStartUpLatencyAndRefusesRequestsBefore) {
    ads.Initialize("banner");
    ads.LoadInterstitialPluginsForAdUnits({kInterstitial});
    ads.RequestInterstitial(kInterstitial);
    EXPECT_EQ(Run(4), (Entries{"InterstitialFailed inter NOT_INITIALIZED"}));
    EXPECT_EQ(Run(1), (Entries{"Initialized banner"}));
    ads.Initialize("again");
    EXPECT_EQ(Run(10), Entries{});
}

// Covers the life of one ad that is never shown: joined requests, a repeated one, expiry, and a
// show that comes too late.
TEST_F(AdsSdkTest, LoadCompletesAfterTheLatencyAndExpiresAfterItsLifetime) {
    StartUp();
    ads.RequestInterstitial(kInterstitial);
    ads.RequestInterstitial(kInterstitial);  // joins the request in flight
    // Two requests but a single "Loaded" entry, on the tenth frame (1 s).
    EXPECT_EQ(Run(9), Entries{});
    EXPECT_EQ(Run(1), (Entries{"InterstitialLoaded inter"}));
    ads.RequestInterstitial(kInterstitial);  // already loaded: told again, nothing new is loaded
    EXPECT_EQ(Run(1), (Entries{"InterstitialLoaded inter"}));
    // The lifetime counts from the load, and the repeated request doesn't extend it: 1 + 198 + 1 =
    // 200 frames, or 20 s.
    EXPECT_EQ(Run(198), Entries{});
    EXPECT_EQ(Run(1), (Entries{"InterstitialExpired inter"}));
    ads.ShowInterstitial(kInterstitial);
    EXPECT_EQ(Run(1), (Entries{"InterstitialFailed inter NO_AD_READY"}));
    EXPECT_FALSE(ads.IsShowingAd());
}

// The handler calls back into the sdk while it is raising the expiry, so the old ad must already
// be gone by then; otherwise the request would be answered with it and no new load would start.
// The new ad takes the usual 10 frames.
TEST_F(AdsSdkTest, AnExpiryHandlerCanRequestAgainAtOnce) {
    StartUp();
    struct Rerequest {
        AdsSdk& ads;
        void OnExpired(const std::string& unit) { ads.RequestRewardedVideo(unit); }
    } rerequest{ads};
    ads.OnRewardedVideoExpired.Subscribe<&Rerequest::OnExpired>(&rerequest);
    ads.RequestRewardedVideo(kRewarded);
    EXPECT_EQ(Run(10), (Entries{"VideoLoaded video"}));
    EXPECT_EQ(Run(200), (Entries{"VideoExpired video"}));
    EXPECT_EQ(Run(10), (Entries{"VideoLoaded video"}));
}

TEST(AdsFillRate, FillsByTheRateAndRepeatsWithTheSeed) {
    // Plays 40 requests against a new sdk and returns one letter for each, 'y' for filled and 'n'
    // for not. Building the sdk inside makes every call start its random sequence afresh from the
    // seed.
    const auto outcomes = [](float fillRate, std::uint64_t seed) {
        AdsSettings settings = TestSettings();
        settings.fillRate = fillRate;
        // With no load time, an Update of 0 s is enough to settle a request, so each round yields
        // its answer at once.
        settings.loadSeconds = 0.0f;
        AdsSdk ads(settings, seed);
        CallbackLog log(ads);
        ads.Initialize();
        ads.Update(0.5f);
        ads.LoadInterstitialPluginsForAdUnits({kInterstitial});
        log.Take();
        std::string filled;
        for (int i = 0; i < 40; ++i) {
            ads.RequestInterstitial(kInterstitial);
            ads.Update(0.0f);
            const Entries entries = log.Take();
            filled += entries.at(0) == "InterstitialLoaded inter" ? 'y' : 'n';
            if (filled.back() == 'y') {
                ads.ShowInterstitial(kInterstitial);  // uses the ad up, so the next request loads anew
                // Far longer than the 6 s an interstitial stays up, so this single step also
                // closes it and the next round can show another.
                ads.Update(100.0f);
                log.Take();
            } else {
                EXPECT_EQ(entries.at(0), "InterstitialFailed inter NO_FILL");
            }
        }
        return filled;
    };
    // Not passed to the lambda, but the sdks built there show their ads, so a scene has to be
    // alive before the first call.
    engine::Scene scene;
    EXPECT_EQ(outcomes(1.0f, 3), std::string(40, 'y'));
    EXPECT_EQ(outcomes(0.0f, 3), std::string(40, 'n'));
    // A half rate must give both outcomes. The seed is fixed, so the same string comes out on each
    // run and the check can't fail by chance.
    const std::string half = outcomes(0.5f, 3);
    EXPECT_NE(half.find('y'), std::string::npos);
    EXPECT_NE(half.find('n'), std::string::npos);
    EXPECT_EQ(outcomes(0.5f, 3), half);
}

// The five refusals arrive in the order of the calls, all within one frame, and none of them stops
// a later valid request.
TEST_F(AdsSdkTest, CallsThatCannotBeServedFailWithTheirReason) {
    StartUp();
    ads.LoadBannerPluginsForAdUnits({"banner"});
    ads.RequestInterstitial("unknown");
    ads.RequestInterstitial(kRewarded);  // prepared for the other format only
    // Latitude 91 is off the globe, and the next call gives a latitude without a longitude.
    // Neither starts a load, which is why the show finds no ad ready.
    ads.RequestRewardedVideo(kRewarded, {}, {}, {}, 91.0, 0.0);
    ads.RequestRewardedVideo(kRewarded, {}, {}, {}, 10.0, AdsSdk::kNoLocation);
    ads.ShowRewardedVideo(kRewarded);
    EXPECT_EQ(Run(1), (Entries{"InterstitialFailed unknown UNIT_NOT_PREPARED",
                               "InterstitialFailed video UNIT_NOT_PREPARED", "VideoFailed video INVALID_LOCATION",
                               "VideoFailed video INVALID_LOCATION", "VideoFailed video NO_AD_READY"}));

    ads.RequestRewardedVideo(kRewarded, {}, {}, {}, 51.5, -0.1);
    EXPECT_EQ(Run(10), (Entries{"VideoLoaded video"}));
}

// Tries both limits of each axis, a step beyond them, half a location, and values that aren't
// finite.
TEST_F(AdsSdkTest, ARewardedVideoRequestTakesLocationsOnTheGlobeOrNone) {
    struct Case {
        double latitude;
        double longitude;
        bool accepted;
    };
    constexpr double kNone = AdsSdk::kNoLocation;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {90.0, 180.0, true},     {-90.0, -180.0, true},  {kNone, kNone, true},
        {90.0001, 0.0, false},   {-90.0001, 0.0, false}, {0.0, 180.0001, false},
        {0.0, -180.0001, false}, {kNone, 0.0, false},    {0.0, kNone, false},
        {std::nan(""), 0.0, false}, {0.0, kInfinity, false},
    };
    StartUp();
    for (const Case& c : cases) {
        ads.RequestRewardedVideo(kRewarded, {}, {}, {}, c.latitude, c.longitude);
        // Eleven frames cover the 10 of a load. Only the first case really loads; later accepted
        // ones are told of the ad already held. All 11 cases take 12.1 s together, within its 20 s
        // lifetime, so no expiry slips into the entries.
        EXPECT_EQ(Run(11), Entries{c.accepted ? "VideoLoaded video" : "VideoFailed video INVALID_LOCATION"})
            << "latitude " << c.latitude << ", longitude " << c.longitude;
    }
}

// The refused show doesn't disturb the ad on screen. The video isn't queued to follow it either:
// the call simply fails.
TEST_F(AdsSdkTest, OneAdAtATime) {
    StartUp();
    LoadBoth();
    ads.ShowInterstitial(kInterstitial);
    ads.ShowRewardedVideo(kRewarded);
    EXPECT_EQ(Run(1), (Entries{"InterstitialShown inter", "VideoFailed video AD_ALREADY_SHOWING"}));
}

// Clicks the same spot twice, during the ad and after it, and only the second click may reach the
// game's button.
TEST_F(AdsSdkTest, TheAdScreenCoversTheGameAndTakesItsInput) {
    struct GameButton {
        int clicks = 0;
        void OnClick() { ++clicks; }
    } game;
    engine::GameObject& gameCanvas = scene.CreateObject("GameCanvas");
    // Set before the ad is shown, because the ad screen is expected to come up in the same size.
    gameCanvas.AddComponent<engine::Canvas>().SetScreenSize({540, 960});
    engine::GameObject& gameButton = scene.CreateObject("Drive", &gameCanvas.GetTransform());
    auto& gameRect = gameButton.AddComponent<engine::UIRect>();
    gameButton.AddComponent<engine::Image>();
    gameButton.AddComponent<engine::Button>().OnClick.Subscribe<&GameButton::OnClick>(&game);

    StartUp();
    LoadBoth();
    ads.ShowInterstitial(kInterstitial);
    // True straight after the call, before any Update, while the "Shown" callback is logged only
    // by the frames run below.
    EXPECT_TRUE(ads.IsShowingAd());
    Click(gameRect);
    EXPECT_EQ(game.clicks, 0);
    engine::GameObject* screen = scene.Find("AdScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<engine::Canvas>()->ScreenSize(), (engine::Vector2{540, 960}));

    EXPECT_EQ(Run(60), (Entries{"InterstitialShown inter", "InterstitialDismissed inter"}));
    EXPECT_FALSE(ads.IsShowingAd());
    Click(gameRect);
    EXPECT_EQ(game.clicks, 1);
}

// The countdown rounds up: after 39 frames 0.1 s is left and it still reads 1. On frame 40 the
// button appears and the text turns to the reward, 10 - 4 = 6 s away.
TEST_F(AdsSdkTest, CloseButtonAppearsWhenTheCountdownHasRunOut) {
    StartUp();
    LoadBoth();
    ads.ShowRewardedVideo(kRewarded);
    const auto countdown = [&] { return scene.Find("AdScreen")->FindChild("AdCountdown")->GetComponent<engine::Text>()->GetText(); };
    EXPECT_EQ(countdown(), "Close in 4");
    EXPECT_EQ(CloseButton(), nullptr);
    Run(39);
    EXPECT_EQ(countdown(), "Close in 1");
    EXPECT_EQ(CloseButton(), nullptr);
    Run(1);
    EXPECT_EQ(countdown(), "Reward in 6");
    EXPECT_NE(CloseButton(), nullptr);
}

TEST(AdCountdown, AVideoLongerThanTheCounterCanCountShowsTheMostItCan) {
    // Valid settings: lengths go up to the largest float. The countdown once overflowed an int.
    engine::ContentReport report;
    const AdsSettings settings =
        LoadAdsSettings(PL_TEST_FIXTURES_DIR "/ads/rewarded_video_too_long_to_count.json", report);
    ASSERT_FALSE(report.HasErrors()) << report.Format();
    engine::Scene scene;
    AdScreen screen(scene, AdFormat::RewardedVideo, settings.rewardedVideo, settings.endCardSeconds);
    // Goes straight to the moment the close button appears, where the text switches to the time
    // left until the reward. That time is too large for an int, so the largest int is shown in its
    // place.
    screen.Advance(settings.rewardedVideo.closeButtonSeconds);
    EXPECT_EQ(scene.Find("AdScreen")->FindChild("AdCountdown")->GetComponent<engine::Text>()->GetText(),
              "Reward in " + std::to_string(std::numeric_limits<int>::max()));
}

// One way of watching an ad. `callbacks` and `framesOnScreen` cover the time from the show call
// until the sdk reports that no ad is showing.
struct ShowingCase {
    const char* name;
    AdFormat format;
    int clickAfterFrames;  // -1: nobody clicks
    Entries callbacks;
    int framesOnScreen;
};

class AdShowing : public AdsSdkTest, public ::testing::WithParamInterface<ShowingCase> {};

// Plays the ad frame by frame, with at most one click on the close button.
TEST_P(AdShowing, RewardsOnlyAVideoWatchedToTheEnd) {
    const ShowingCase& c = GetParam();
    StartUp();
    LoadBoth();
    if (c.format == AdFormat::Interstitial) {
        ads.ShowInterstitial(kInterstitial);
    } else {
        ads.ShowRewardedVideo(kRewarded);
    }
    Entries callbacks;
    int frames = 0;
    // The limit of 1000 keeps an ad that never closes from hanging the test; the frame count then
    // fails the check below.
    while (ads.IsShowingAd() && frames < 1000) {
        // The click comes before the update of its frame, so a click after 30 frames ends the ad
        // on frame 31. It may not be set earlier than the close button (30 frames for the
        // interstitial, 40 for the video), as CloseButton() would be null. -1 never matches.
        if (frames == c.clickAfterFrames) Click(*CloseButton()->GetGameObject().GetComponent<engine::UIRect>());
        ads.Update(0.1f);
        ++frames;
        for (std::string& entry : log.Take()) callbacks.push_back(std::move(entry));
    }
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(frames, c.framesOnScreen);
    // The screen object stays in the scene after the ad and is only switched off.
    EXPECT_FALSE(scene.Find("AdScreen")->ActiveSelf());
}

// The two clicks around the video's end mark the boundary. After 99 frames 9.9 s have played and
// there is no reward; after 100 frames the full 10 s have, and the reward is given before the
// close.
INSTANTIATE_TEST_SUITE_P(
    AdsSdk, AdShowing,
    ::testing::Values(
        ShowingCase{"InterstitialClosesByItselfAfterItsEndCard", AdFormat::Interstitial, -1,
                    {"InterstitialShown inter", "InterstitialDismissed inter"}, 60},
        ShowingCase{"InterstitialClosedOnTheButton", AdFormat::Interstitial, 30,
                    {"InterstitialShown inter", "InterstitialDismissed inter"}, 31},
        ShowingCase{"VideoClosedEarly", AdFormat::RewardedVideo, 40, {"VideoShown video", "VideoClosed video"}, 41},
        ShowingCase{"VideoClosedJustBeforeItsEnd", AdFormat::RewardedVideo, 99,
                    {"VideoShown video", "VideoClosed video"}, 100},
        ShowingCase{"VideoWatchedToTheEndThenClosed", AdFormat::RewardedVideo, 100,
                    {"VideoShown video", "VideoReward video coins 2", "VideoClosed video"}, 101},
        ShowingCase{"VideoWatchedToTheEndClosesByItself", AdFormat::RewardedVideo, -1,
                    {"VideoShown video", "VideoReward video coins 2", "VideoClosed video"}, 110}),
    testing_support::CaseName{});

// By the time the handler runs, the closing ad must no longer count as showing, or the video would
// be refused with AD_ALREADY_SHOWING.
TEST_F(AdsSdkTest, ACloseHandlerCanShowTheNextAdAtOnce) {
    StartUp();
    LoadBoth();
    struct ShowNext {
        AdsSdk& ads;
        // Starts as true so that the test also fails if the handler is never called.
        bool showingDuringClose = true;
        void OnDismissed(const std::string&) {
            showingDuringClose = ads.IsShowingAd();
            ads.ShowRewardedVideo(kRewarded);
        }
    } next{ads};
    ads.OnInterstitialDismissed.Subscribe<&ShowNext::OnDismissed>(&next);
    ads.ShowInterstitial(kInterstitial);
    Run(60);
    EXPECT_FALSE(next.showingDuringClose);
    EXPECT_TRUE(ads.IsShowingAd());
    // The show was called during the last of the 60 frames, but its callback comes with the next
    // update.
    EXPECT_EQ(Run(1), (Entries{"VideoShown video"}));
}

// In this mode the ad loads normally and fails only when shown. The failed show still consumes it,
// so a second try finds none ready.
TEST(AdsFailMode, LoadedAdsFailToPlayAndAreUsedUp) {
    AdsSettings settings = TestSettings();
    ApplyAdsMode(settings, AdsMode::Fail);
    engine::Scene scene;
    AdsSdk ads(settings, 1);
    CallbackLog log(ads);
    ads.Initialize();
    ads.Update(0.5f);
    ads.LoadInterstitialPluginsForAdUnits({kInterstitial});
    ads.RequestInterstitial(kInterstitial);
    ads.Update(1.0f);
    ads.ShowInterstitial(kInterstitial);
    EXPECT_FALSE(ads.IsShowingAd());
    // Passes no time and only lets the waiting callback out.
    ads.Update(0.0f);
    ads.ShowInterstitial(kInterstitial);
    ads.Update(0.0f);
    EXPECT_EQ(log.Take(), (Entries{"Initialized ", "InterstitialLoaded inter", "InterstitialFailed inter PLAYBACK_FAILED",
                                   "InterstitialFailed inter NO_AD_READY"}));
}

// Calls and callbacks share one stream, so their order relative to each other is checked as well.
TEST_F(AdsSdkTest, TracesEveryCallAndCallbackInOrder) {
    struct TraceLog {
        Entries entries;
        void OnTrace(const AdsTraceRecord& r) {
            std::string entry = std::string(ToString(r.kind)) + " " + std::string(r.name) + " " + std::string(r.unit);
            if (!r.detail.empty()) entry += " " + std::string(r.detail);
            if (r.amount) entry += " " + std::to_string(*r.amount);
            entries.push_back(entry);
        }
    } trace;
    ads.OnTrace.Subscribe<&TraceLog::OnTrace>(&trace);
    ads.Initialize("banner");
    ads.Update(0.5f);
    // One call with two units leaves two records, one for each.
    ads.LoadRewardedVideoPluginsForAdUnits({kRewarded, "other"});
    ads.RequestRewardedVideo(kRewarded);
    ads.Update(1.0f);
    // The extra argument "custom" doesn't show up in the record of the call.
    ads.ShowRewardedVideo(kRewarded, "custom");
    Run(110);
    EXPECT_EQ(trace.entries, (Entries{"call Initialize banner", "callback OnSdkInitialized banner",
                                      "call LoadRewardedVideoPluginsForAdUnits video",
                                      "call LoadRewardedVideoPluginsForAdUnits other", "call RequestRewardedVideo video",
                                      "callback OnRewardedVideoLoaded video", "call ShowRewardedVideo video",
                                      "callback OnRewardedVideoShown video",
                                      "callback OnRewardedVideoReceivedReward video coins 2",
                                      "callback OnRewardedVideoClosed video"}));
}

}  // namespace
