/*
 * Turns pointer callbacks into static events for the drive and switches the tutorial overlays as
 * tutorial events arrive. Subscriptions last from OnEnable to OnDisable, so a hidden screen
 * ignores the tutorial. The count of held fingers links the two halves: it lets OnDisable end a
 * hold whose release the screen will not see.
 */
#include "game/player/GameScreen.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/TutorialEvents.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& overlay, bool shown) {
    if (engine::GameObject* object = overlay.Get()) object->SetActive(shown);
}

}  // namespace

void GameScreen::OnPointerDown(const engine::PointerEventData& eventData) {
    ++_heldPointerCount;
    // Raised for every finger, so a second finger repeats true without a false in between.
    OnActivityChanged.Raise(true);
    OnPointerDowned.Raise(eventData);
}

void GameScreen::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    // A finger held since before the screen was last shown is lifted without having been counted.
    _heldPointerCount = std::max(_heldPointerCount - 1, 0);
    // Does not wait for the last finger: with two down, lifting one leaves the count at 1 and
    // still reports false.
    OnActivityChanged.Raise(false);
}

void GameScreen::OnDrag(const engine::PointerEventData& eventData) { OnDragged.Raise(eventData); }

void GameScreen::OnEnable() {
    // Each subscription here needs its match in OnDisable; otherwise the handler would stay
    // registered after the screen goes off.
    TutorialEvents::OnOvertakeStarted.Subscribe<&GameScreen::Tutorial_OnOvertakeStarted>(this);
    TutorialEvents::OnBeforeOvertake.Subscribe<&GameScreen::Tutorial_OnBeforeOvertake>(this);
    TutorialEvents::OnOvertakePause.Subscribe<&GameScreen::Tutorial_OnOvertakePause>(this);
    TutorialEvents::OnOvertakeResume.Subscribe<&GameScreen::Tutorial_OnOvertakeResume>(this);
    TutorialEvents::OnOvertakeFinished.Subscribe<&GameScreen::Tutorial_OnOvertakeFinished>(this);
    TutorialEvents::OnTutorialFinished.Subscribe<&GameScreen::Tutorial_OnTutorialFinished>(this);
    GameEvents::OnTutorialActivityChanged.Subscribe<&GameScreen::OnTutorialActivityChanged>(this);

    SetShown(_fingerTutorial, false);
    SetShown(_generalTutorial, false);
    SetImageShown(false);
    // Tutorial_OnOvertakeFinished leaves the release text behind, so the hold text is restored for
    // the next showing.
    if (engine::Text* message = _tutorialMessage.Get()) message->SetText(kHoldMessage);
}

void GameScreen::OnDisable() {
    TutorialEvents::OnOvertakeStarted.Unsubscribe<&GameScreen::Tutorial_OnOvertakeStarted>(this);
    TutorialEvents::OnBeforeOvertake.Unsubscribe<&GameScreen::Tutorial_OnBeforeOvertake>(this);
    TutorialEvents::OnOvertakePause.Unsubscribe<&GameScreen::Tutorial_OnOvertakePause>(this);
    TutorialEvents::OnOvertakeResume.Unsubscribe<&GameScreen::Tutorial_OnOvertakeResume>(this);
    TutorialEvents::OnOvertakeFinished.Unsubscribe<&GameScreen::Tutorial_OnOvertakeFinished>(this);
    TutorialEvents::OnTutorialFinished.Unsubscribe<&GameScreen::Tutorial_OnTutorialFinished>(this);
    GameEvents::OnTutorialActivityChanged.Unsubscribe<&GameScreen::OnTutorialActivityChanged>(this);

    // With no finger held, the last activity report was already false or none was made, so nothing
    // is raised.
    if (_heldPointerCount == 0) return;
    // Cleared in one go, however many fingers are held: three held fingers give a single false,
    // and the next showing starts from 0.
    _heldPointerCount = 0;
    OnActivityChanged.Raise(false);
}

void GameScreen::Tutorial_OnOvertakeStarted() { SetImageShown(false); }

// The finger overlay stays on through pause and resume, which switch only the image;
// Tutorial_OnTutorialFinished hides it.
void GameScreen::Tutorial_OnBeforeOvertake() {
    SetImageShown(true);
    SetShown(_fingerTutorial, true);
}

void GameScreen::Tutorial_OnOvertakePause() { SetImageShown(true); }

void GameScreen::Tutorial_OnOvertakeResume() { SetImageShown(false); }

void GameScreen::Tutorial_OnOvertakeFinished() {
    SetImageShown(true);
    // The text changes only here and in OnEnable, so a later pause in the same showing still
    // displays the release message.
    if (engine::Text* message = _tutorialMessage.Get()) message->SetText(kReleaseMessage);
}

void GameScreen::Tutorial_OnTutorialFinished() {
    SetImageShown(false);
    SetShown(_fingerTutorial, false);
}

// The general hint follows its own event, independent of the overtaking steps.
void GameScreen::OnTutorialActivityChanged(bool show) { SetShown(_generalTutorial, show); }

void GameScreen::SetImageShown(bool shown) {
    if (engine::Image* image = _image.Get()) image->GetGameObject().SetActive(shown);
}
