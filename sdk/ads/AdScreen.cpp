/*
 * Builds a full-screen ad out of scene objects and runs its clock. Advance adds the time passed,
 * reports the end of the ad once and closes the screen after the end card or a click, while
 * RefreshCountdown derives the label and the close button's visibility from the same clock. The
 * click handler only sets a flag, which the next Advance acts on. The parts are held through Refs
 * that Advance tests before using them, so the ad also ends when its objects are gone.
 */
#include "sdk/ads/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "sdk/ads/AdTime.h"

namespace sdk {
namespace {

constexpr engine::Color kBackdropColor{0.04f, 0.04f, 0.06f, 1.0f};
constexpr engine::Color kCloseButtonColor{0.85f, 0.85f, 0.85f, 1.0f};
constexpr engine::Color kCloseLabelColor{0.1f, 0.1f, 0.1f, 1.0f};
constexpr engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};


// The newest active top-level canvas: the ad takes over its screen mapping so it covers exactly
// what the game's interface covers.
const engine::Canvas* TopCanvas(const engine::Scene& scene) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootObjects(roots);
    // Walks from the back, so the last suitable root in the list wins; roots that are inactive or
    // carry no canvas are passed over.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const auto* canvas = (*root)->GetComponent<engine::Canvas>();
        if (canvas && (*root)->ActiveInHierarchy()) return canvas;
    }
    return nullptr;
}

// Anchors are fractions of the parent, so {0, 0} to {1, 1} fills it.
engine::GameObject& CreateChild(engine::GameObject& parent, std::string name, const engine::Vector2& anchorMin,
                                const engine::Vector2& anchorMax) {
    engine::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    auto& rect = child.AddComponent<engine::UIRect>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    return child;
}

engine::Text& AddLabel(engine::GameObject& object, std::string text, float fontSize, const engine::Color& color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetFontSize(fontSize);
    label.SetColor(color);
    // The "X" label is stretched over the whole close button; as a raycast target it could take
    // the click meant for the button.
    label.SetRaycastTarget(false);
    label.SetText(std::move(text));
    return label;
}

// Settings allow ads as long as a float can say; the counter shows at most what an int holds.
int WholeSecondsLeft(double seconds) {
    // Rounds up, so 3.2 s reads 4. The tolerance comes off first, so 3.00005 s, a 3 with rounding
    // error, reads 3 and not 4.
    const double whole = std::ceil(seconds - kAdTimeTolerance);
    // The limit is applied while the value is still a double, because converting a double outside
    // the range of int is undefined.
    return static_cast<int>(std::min(whole, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

AdScreen::AdScreen(engine::Scene& scene, AdFormat format, const AdFormatSettings& timing, float endCardSeconds)
    : _format(format), _timing(timing), _endCardSeconds(endCardSeconds) {
    // Looked up before the ad's own root is created, so the search cannot return the ad's canvas.
    const engine::Canvas* gameCanvas = TopCanvas(scene);
    engine::GameObject& root = scene.CreateObject("AdScreen");
    auto& canvas = root.AddComponent<engine::Canvas>();
    if (gameCanvas) {
        canvas.SetReferenceResolution(gameCanvas->ReferenceResolution());
        canvas.SetScreenSize(gameCanvas->ScreenSize());
    }
    _root = root;

    engine::GameObject& backdrop = CreateChild(root, "AdBackdrop", {0.0f, 0.0f}, {1.0f, 1.0f});
    backdrop.AddComponent<engine::Image>().SetColor(kBackdropColor);

    engine::GameObject& title = CreateChild(root, "AdTitle", {0.0f, 0.45f}, {1.0f, 0.55f});
    AddLabel(title, format == AdFormat::RewardedVideo ? "Rewarded video" : "Advertisement", 90.0f, kTextColor);

    engine::GameObject& countdown = CreateChild(root, "AdCountdown", {0.05f, 0.9f}, {0.7f, 0.97f});
    _countdown = AddLabel(countdown, "", 60.0f, kTextColor);

    engine::GameObject& close = CreateChild(root, std::string(kCloseButtonName), {0.8f, 0.9f}, {0.95f, 0.97f});
    close.AddComponent<engine::Image>().SetColor(kCloseButtonColor);
    auto& button = close.AddComponent<engine::Button>();
    // The button now refers to this object, so Close has to unsubscribe before the object goes
    // away.
    button.OnClick.Subscribe<&AdScreen::CloseButton_OnClick>(this);
    _closeButton = button;
    engine::GameObject& closeLabel = CreateChild(close, "AdCloseLabel", {0.0f, 0.0f}, {1.0f, 1.0f});
    AddLabel(closeLabel, "X", 70.0f, kCloseLabelColor);

    // _shownSeconds starts at -1, which no countdown produces, so this first refresh gets past the
    // unchanged check and sets both the label and the button.
    RefreshCountdown();
}

AdScreen::~AdScreen() { Close(); }

AdScreenStep AdScreen::Advance(float seconds) {
    AdScreenStep step;
    // Something else taking the screen apart closes the ad too.
    if (!_root || !_countdown || !_closeButton || _closeClicked) {
        Close();
        step.closed = true;
        return step;
    }
    _elapsedSeconds += seconds;
    // The flag makes the end a one-time report although the condition stays true throughout the
    // end card.
    if (!_reachedEnd && _elapsedSeconds + kAdTimeTolerance >= _timing.lengthSeconds) {
        _reachedEnd = true;
        step.reachedEnd = true;
    }
    // One long step can set both flags: with a length of 30 s and an end card of 5 s, a step from
    // 29 s to 39 s reports the end and the close together, and the caller has to handle both.
    if (_elapsedSeconds + kAdTimeTolerance >= _timing.lengthSeconds + _endCardSeconds) {
        Close();
        step.closed = true;
        return step;
    }
    RefreshCountdown();
    return step;
}

// Nothing is destroyed here, as the button is still in the middle of raising its click.
void AdScreen::CloseButton_OnClick() { _closeClicked = true; }

void AdScreen::RefreshCountdown() {
    CountdownPhase phase = CountdownPhase::Done;
    double left = 0.0;
    // The wait for the close button takes precedence over the reward. For a rewarded video of 30 s
    // with the button at 5 s, 2 s in reads "Close in 3", 10 s in reads "Reward in 20", and from
    // the end on it reads "Reward earned". An interstitial goes from the first phase straight to
    // Done.
    if (_elapsedSeconds + kAdTimeTolerance < _timing.closeButtonSeconds) {
        phase = CountdownPhase::UntilClose;
        left = _timing.closeButtonSeconds - _elapsedSeconds;
    } else if (_format == AdFormat::RewardedVideo && !_reachedEnd) {
        phase = CountdownPhase::UntilReward;
        left = _timing.lengthSeconds - _elapsedSeconds;
    }
    const int secondsLeft = phase == CountdownPhase::Done ? 0 : WholeSecondsLeft(left);
    // Label and button are touched only when the phase or the whole second changes, not on each
    // frame.
    if (phase == _shownPhase && secondsLeft == _shownSeconds) return;
    _shownPhase = phase;
    _shownSeconds = secondsLeft;

    _closeButton->GetGameObject().SetActive(phase != CountdownPhase::UntilClose);
    switch (phase) {
        case CountdownPhase::UntilClose:
            _countdown->SetText("Close in " + std::to_string(secondsLeft));
            break;
        case CountdownPhase::UntilReward:
            _countdown->SetText("Reward in " + std::to_string(secondsLeft));
            break;
        case CountdownPhase::Done:
            _countdown->SetText(_format == AdFormat::RewardedVideo ? "Reward earned" : "");
            break;
    }
}

void AdScreen::Close() {
    // May run twice, from Advance and later from the destructor: the first run empties the Refs,
    // so the second finds nothing to do. Button and root are tested separately because either may
    // already be gone.
    if (_closeButton) _closeButton->OnClick.Unsubscribe<&AdScreen::CloseButton_OnClick>(this);
    if (_root) {
        // Switched off at once, so it neither draws nor catches input until it is freed.
        _root->SetActive(false);
        _root->GetScene().Destroy(_root.Get());
    }
    _closeButton.Reset();
    _countdown.Reset();
    _root.Reset();
}

}  // namespace sdk
