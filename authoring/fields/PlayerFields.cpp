/*
 * Reads the player car's movement settings and gears from content, checks that their numbers fit
 * together, and fills the car, controller and game screen from values resolved by the caller.
 * Single values are checked as they are read; rules that span several values come after, since
 * they need the gears to be loaded. A broken rule is recorded as a problem on the content node it
 * concerns, and reading mostly carries on, so one pass can report several mistakes.
 */
#include "authoring/fields/PlayerFields.h"

#include <cstddef>

#include "authoring/ContentChecks.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/GameScreen.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerController.h"

using authoring::ContentSource;
using engine::ContentNode;

namespace {

// Enough samples to catch a curve that dips to 0 between its keys.
constexpr int kCurveChecks = 32;

/// The duration curves divide the frame time: a value of 0 or less anywhere on 0..1 breaks the lane change.
engine::Curve RequiredPositiveCurve(const ContentNode& parent, std::string_view key) {
    // The child node is kept so that a problem is attached to the curve itself and not to the
    // settings around it.
    const ContentNode node = parent.Child(key);
    const engine::Curve curve = node.As<engine::Curve>();
    // With no keys there is nothing to sample, so an empty curve is returned without the
    // positivity check.
    if (curve.Keys().empty()) return curve;
    // The bound is inclusive, giving 33 samples from 0 to 1 in steps of 0.03125, so both ends are
    // tested.
    for (int i = 0; i <= kCurveChecks; ++i) {
        // The cast makes this a float division: i = 8 gives 0.25, where integer division would
        // give 0 for each i below 32.
        const float input = static_cast<float>(i) / kCurveChecks;
        const float value = curve.Evaluate(input);
        // Written as a negated comparison so that NaN is rejected along with 0 and negative
        // values.
        if (!(value > 0.0f)) {
            node.AddProblem("must stay above 0 for speed fractions 0 to 1 (it divides the frame time), but it is " +
                            authoring::FormatNumber(value) + " at " + authoring::FormatNumber(input));
            // One report per curve: if it is 0 from input 0.25 onwards, just the sample at 0.25 is
            // named, not the 24 after it.
            break;
        }
    }
    return curve;
}

// Equality is allowed: with a top speed of 100, a speed of 100 passes and 120 is reported on the
// key it came from. The value is left as it is, not clamped.
void RequireAtMostTopSpeed(const ContentNode& parent, std::string_view key, float speed, float topSpeed) {
    if (speed <= topSpeed) return;
    parent.Child(key).AddProblem(authoring::FormatNumber(speed) + " is above the top gear's maxSpeed " +
                                 authoring::FormatNumber(topSpeed) + ", which the car can never reach");
}

}  // namespace

void engine::Authoring<GearInfo, ContentSource>::Read(GearInfo& gear, const ContentNode& node) {
    // Must list the same eleven keys that are read below. Each gear is read alone here; its order
    // relative to other gears is checked by the movement settings' Read.
    node.ExpectOnly({"startSpeed", "maxSpeed", "curve", "minAcceleration", "maxAcceleration", "minFov", "maxFov",
                     "fovCurve", "minPitch", "maxPitch", "pitchCurve"});
    // A gear without this key starts at speed 0.
    gear._startSpeed = authoring::OptionalNonNegative(node, "startSpeed", 0.0f);
    gear._maxSpeed = authoring::RequiredPositive(node, "maxSpeed");
    gear._curve = node.Required<engine::Curve>("curve");
    gear._minAcceleration = authoring::RequiredNonNegative(node, "minAcceleration");
    gear._maxAcceleration = authoring::RequiredNonNegative(node, "maxAcceleration");
    gear._minFOV = authoring::RequiredPositive(node, "minFov");
    gear._maxFOV = authoring::RequiredPositive(node, "maxFov");
    gear._fovCurve = node.Required<engine::Curve>("fovCurve");
    gear._minPitch = authoring::RequiredNonNegative(node, "minPitch");
    gear._maxPitch = authoring::RequiredNonNegative(node, "maxPitch");
    gear._pitchCurve = node.Required<engine::Curve>("pitchCurve");
}

void engine::Authoring<PlayerCarMovementSettings, ContentSource>::Read(PlayerCarMovementSettings& settings,
                                                                       const ContentNode& node) {
    node.ExpectOnly({"averageSpeed", "minSpeed", "brakeAcceleration", "leftOffsetDuration", "leftDurationBySpeedCurve",
                     "rightOffsetDuration", "rightDurationBySpeedCurve", "contusionSpeed", "contusionDuration",
                     "gears"});
    settings._averageSpeed = authoring::RequiredPositive(node, "averageSpeed");
    settings._minSpeed = authoring::OptionalNonNegative(node, "minSpeed", 0.0f);
    // The field's present value is passed as the fallback, so leaving the key out keeps the
    // default the settings object was built with.
    settings._brakeAcceleration = authoring::OptionalPositive(node, "brakeAcceleration", settings._brakeAcceleration);
    settings._leftOffsetDuration = authoring::RequiredPositive(node, "leftOffsetDuration");
    // Curves of this kind get the sampled check because a single low point would break the
    // division, even if the keys themselves are positive.
    settings._leftDurationBySpeedCurve = RequiredPositiveCurve(node, "leftDurationBySpeedCurve");
    settings._rightOffsetDuration = authoring::RequiredPositive(node, "rightOffsetDuration");
    settings._rightDurationBySpeedCurve = RequiredPositiveCurve(node, "rightDurationBySpeedCurve");
    settings._contusionSpeed = authoring::RequiredNonNegative(node, "contusionSpeed");
    settings._contusionDuration = authoring::RequiredNonNegative(node, "contusionDuration");

    const ContentNode gears = node.Child("gears");
    const std::vector<ContentNode> elements = gears.Elements();
    // This message is for a list that is present but empty; a missing key is not reported by this
    // branch. The return also skips the top speed comparisons, which would have no gear to compare
    // with.
    if (gears.Exists() && elements.empty()) {
        gears.AddProblem("no gears; give the car at least one gear, lowest first");
        return;
    }
    // Sized once before the loop so that each gear is read in place at the index of its content
    // element.
    settings._gearInfos.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Authoring<GearInfo, ContentSource>::Read(settings._gearInfos[i], elements[i]);
        // The first gear has no predecessor; from the second on, the previous one is already
        // filled because the loop runs in order.
        if (i == 0) continue;
        const float previous = settings._gearInfos[i - 1].MaxSpeed();
        const float current = settings._gearInfos[i].MaxSpeed();
        // Equal speeds count as wrong too: 60 then 60 is reported, as is 60 then 50, while 60 then
        // 90 passes. A value of 0 or less is left out of this check, since its order is not the
        // actual mistake.
        if (current <= previous && current > 0.0f) {
            elements[i]
                .Child("maxSpeed")
                .AddProblem(authoring::FormatNumber(current) + " is not above the previous gear's " +
                            authoring::FormatNumber(previous) + "; list the gears from the lowest up");
        }
    }
    // Has to follow the gear loop, which supplies the top speed. Without a usable one, both
    // comparisons are skipped; otherwise an average speed of 60 would also be reported as above 0,
    // hiding the real cause.
    if (!(settings.MaxSpeed() > 0.0f)) return;
    RequireAtMostTopSpeed(node, "averageSpeed", settings._averageSpeed, settings.MaxSpeed());
    RequireAtMostTopSpeed(node, "contusionSpeed", settings._contusionSpeed, settings.MaxSpeed());
}

// The movement settings are handed over as a shared pointer to const, so cars given the same
// pointer share one set of settings.
void engine::Authoring<PlayerCar, ContentSource>::Apply(PlayerCar& playerCar, const Fields& fields) {
    playerCar._id = fields.id;
    playerCar._movementSettings = fields.movementSettings;
    playerCar._minPositionTransform = fields.minPositionTransform;
    playerCar._maxPositionTransform = fields.maxPositionTransform;
}

void engine::Authoring<PlayerController, ContentSource>::Apply(PlayerController& playerController,
                                                               engine::Transform& rootTransform,
                                                               const std::string& controlType) {
    // The address of the caller's transform is stored, not a copy of it, so the controller works
    // on that same object.
    playerController._rootTransform = &rootTransform;
    playerController._controlType = controlType;
}

// Passes on handles to existing interface objects; their visibility and text are not touched here.
void engine::Authoring<GameScreen, ContentSource>::Apply(GameScreen& gameScreen, const Fields& fields) {
    gameScreen._image = fields.image;
    gameScreen._fingerTutorial = fields.fingerTutorial;
    gameScreen._generalTutorial = fields.generalTutorial;
    gameScreen._tutorialMessage = fields.tutorialMessage;
}
