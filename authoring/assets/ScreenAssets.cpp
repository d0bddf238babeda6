/*
 * Reads the three screen files into descriptions and checks that their parts fit together. For
 * each screen the object tree is read first, and the names of labels, buttons and panels are then
 * resolved against that tree. Animators are looked up through the content files and checked for
 * the names the game sets on them. Problems are attached to the node at fault, while the reading
 * goes on with an empty name or a null in its place.
 */
#include "authoring/assets/ScreenAssets.h"

#include <array>

#include "authoring/ContentChecks.h"
#include "authoring/ContentFiles.h"
#include "authoring/assets/RemoteConfigSet.h"
#include "authoring/fields/ProgressionFields.h"
#include "game/presentation/GUIAnnouncerController.h"
#include "game/services/RemoteConfigInt.h"

namespace authoring {

namespace {

using engine::ContentNode;

// What the result screen sets on its animator.
constexpr std::array<std::string_view, 2> kResultTriggers{"Idle", "Fill"};
constexpr std::array<std::string_view, 1> kResultIntegers{"Count"};
// What an upgrade button sets (and resets) on its animator.
constexpr std::array<std::string_view, 3> kUpgradeButtonTriggers{"Normal", "Disabled", "Selected"};

// These three are handed to Path as its test, so that a name must lead to an object with the right
// part and not merely to one that exists.
bool HasText(const ObjectDescription& object) { return object.text.has_value(); }
bool HasImage(const ObjectDescription& object) { return object.image.has_value(); }
bool HasButton(const ObjectDescription& object) { return object.button.has_value(); }

/// A member naming an object below the screen's root; "" when it names none (with a problem).
std::string Path(const ContentNode& node, std::string_view key, const ObjectDescription& screen,
                 bool (*fits)(const ObjectDescription&) = nullptr, std::string_view what = {}) {
    // A name that fails becomes an empty string, which later steps in this code can test for.
    return ReadObjectPath(node, key, screen.children, fits, what).value_or("");
}

/// The animator named at `node`'s member "animator", checked against the object at `objectPath`.
std::shared_ptr<const engine::AnimatorController> ReadAnimator(const ContentNode& node, ContentFiles& files,
                                                               const ObjectDescription& screen,
                                                               const std::string& objectPath,
                                                               const AnimatorNames& names) {
    const ContentNode reference = node.Child("animator");
    std::shared_ptr<const engine::AnimatorController> controller = files.Animator(reference);
    // An empty path has no object to check the animator against, so only the controller is
    // returned. A path that is not empty was resolved against this same tree by the caller, which
    // is why the result of FindDescribed is dereferenced without a test. Pass only paths that came
    // from Path with the same screen.
    if (controller && !objectPath.empty()) {
        files.CheckAnimator(reference, *controller, *FindDescribed(screen.children, objectPath), names);
    }
    return controller;
}

UpgradeButtonDescription ReadUpgradeButton(const ContentNode& node, ContentFiles& files,
                                           const ObjectDescription& screen) {
    node.ExpectOnly({"upgradeType", "button", "levelLabel", "priceLabel", "animator"});
    UpgradeButtonDescription button;
    button.upgradeType = node.RequiredEnum("upgradeType", kUpgradeTypeNames);
    // Must be read before the animator, which is checked against the object this path names.
    button.button = Path(node, "button", screen, HasButton, "a button");
    button.levelLabel = Path(node, "levelLabel", screen, HasText, "a text");
    button.priceLabel = Path(node, "priceLabel", screen, HasText, "a text");
    button.animator =
        ReadAnimator(node, files, screen, button.button, {kUpgradeButtonTriggers, {}, {}, "the upgrade buttons use"});
    return button;
}

std::vector<UpgradeButtonDescription> ReadUpgradeButtons(const ContentNode& node, ContentFiles& files,
                                                         const ObjectDescription& screen) {
    std::vector<UpgradeButtonDescription> buttons;
    for (const ContentNode& element : node.Elements()) {
        buttons.push_back(ReadUpgradeButton(element, files, screen));
        // Two entries on one button object would both buy on a single press.
        const ObjectDescription* object = FindDescribed(screen.children, buttons.back().button);
        // Compares the newest entry with those before it, so each pair is looked at once: for the
        // third entry, size is 3 and i takes 0 and 1. The objects are compared, not the strings,
        // so two spellings that lead to one button would still be caught. An unresolved button
        // gives a null object and skips the loop.
        for (std::size_t i = 0; object && i + 1 < buttons.size(); ++i) {
            if (FindDescribed(screen.children, buttons[i].button) == object) {
                element.Child("button").AddProblem(
                    "another entry sells through this button already; give each its own");
            }
        }
    }
    // Only a list that is present and empty is reported here; an absent one is not this check's
    // concern.
    if (node.Exists() && buttons.empty()) node.AddProblem("is empty; the main screen sells the upgrades");
    return buttons;
}

MainScreenDescription ReadMainScreen(const ContentNode& node, ContentFiles& files) {
    node.ExpectOnly({"screen", "levelLabel", "tapToStartButton", "moneyLabel", "upgradesPanel", "upgradeButtons"});
    MainScreenDescription main;
    // Comes first because the names below are all resolved against this tree.
    main.screen = ReadObject(node.Child("screen"));
    main.levelLabel = Path(node, "levelLabel", main.screen, HasText, "a text");
    main.tapToStartButton = Path(node, "tapToStartButton", main.screen, HasButton, "a button");
    main.moneyLabel = Path(node, "moneyLabel", main.screen, HasText, "a text");
    main.upgradesPanel = Path(node, "upgradesPanel", main.screen);
    main.upgradeButtons = ReadUpgradeButtons(node.Child("upgradeButtons"), files, main.screen);
    return main;
}

ProgressBarDescription ReadProgressBar(const ContentNode& node, const ObjectDescription& screen) {
    node.ExpectOnly({"object", "minPosition", "maxPosition", "marker"});
    // The values fill ProgressBarDescription by position. All four are strings, so exchanging two
    // of them would still compile and put the wrong object in each role.
    return {Path(node, "object", screen), Path(node, "minPosition", screen), Path(node, "maxPosition", screen),
            Path(node, "marker", screen)};
}

AnnouncerDescription ReadAnnouncer(const ContentNode& node, ContentFiles& files, const ObjectDescription& screen) {
    node.ExpectOnly({"object", "label", "animator"});
    AnnouncerDescription announcer;
    announcer.object = Path(node, "object", screen);
    announcer.label = Path(node, "label", screen, HasText, "a text");
    // The trigger names come from the announcer's own class, so the check follows any change made
    // there.
    announcer.animator = ReadAnimator(node, files, screen, announcer.object,
                                      {GUIAnnouncerController::kTriggers, {}, {}, "the combo announcer uses"});
    return announcer;
}

GameScreenDescription ReadGameScreen(const ContentNode& node, ContentFiles& files) {
    node.ExpectOnly({"screen", "image", "fingerTutorial", "generalTutorial", "tutorialMessage", "restartButton",
                     "progressBar", "announcer", "speedLabel"});
    GameScreenDescription game;
    game.screen = ReadObject(node.Child("screen"));
    // The image is tested before its raycast flag is read, since a screen may have none. Without
    // the key there is no tree to judge, so this message is kept for a screen that was given.
    if (node.HasKey("screen") && !(game.screen.image && game.screen.image->raycastTarget)) {
        node.Child("screen").AddProblem(
            "is the input surface of the drive: give it an image that is a raycast target (it may be transparent)");
    }
    game.image = Path(node, "image", game.screen, HasImage, "an image");
    game.fingerTutorial = Path(node, "fingerTutorial", game.screen);
    game.generalTutorial = Path(node, "generalTutorial", game.screen);
    game.tutorialMessage = Path(node, "tutorialMessage", game.screen, HasText, "a text");
    game.restartButton = Path(node, "restartButton", game.screen, HasButton, "a button");
    game.progressBar = ReadProgressBar(node.Child("progressBar"), game.screen);
    game.announcer = ReadAnnouncer(node.Child("announcer"), files, game.screen);
    game.speedLabel = Path(node, "speedLabel", game.screen, HasText, "a text");
    return game;
}

std::vector<ResultScreen::ScoreInfo> ReadScoreInfos(const ContentNode& node) {
    const std::vector<ContentNode> rows = node.Elements();
    if (node.Exists() && rows.empty()) node.AddProblem("no tiers; give the result screen at least one");
    // Sized up front so that each tier is filled in place and row i always matches tier i, which
    // lets a problem be put on the right row.
    std::vector<ResultScreen::ScoreInfo> tiers(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Authoring<ResultScreen::ScoreInfo, ContentSource>::Read(tiers[i], rows[i]);
        // Factors must rise strictly, and each is compared only with the one just before it. With
        // 1, 2, 2 the third row is reported; with 1, 3, 2, 2.5 only the 2 is, because 2.5 is above
        // its neighbour. The first tier has nothing to compare with. The previous tier has already
        // been read when its factor is used.
        if (i > 0 && !(tiers[i].Factor() > tiers[i - 1].Factor())) {
            rows[i].Child("factor").AddProblem(FormatNumber(tiers[i].Factor()) + " is not above the previous tier's " +
                                               FormatNumber(tiers[i - 1].Factor()) +
                                               "; list the tiers by rising factor");
        }
    }
    return tiers;
}

ResultScreenDescription ReadResultScreen(const ContentNode& node, ContentFiles& files, const RemoteConfigSet& configs) {
    node.ExpectOnly({"screen", "animator", "scoreInfos", "delayBeforeShow", "fillDuration", "rewardLabel",
                     "adsRewardLabel", "averageSpeedLabel", "levelToShowInterstitial", "claimButton",
                     "adsClaimButton"});
    ResultScreenDescription result;
    result.screen = ReadObject(node.Child("screen"));
    const ContentNode animator = node.Child("animator");
    result.animator = files.Animator(animator);
    if (result.animator) {
        // This animator sits on the screen's root, so the check takes the root itself.
        // ReadAnimator looks up an object below the root and would not serve here.
        files.CheckAnimator(animator, *result.animator, result.screen,
                            {kResultTriggers, kResultIntegers, {}, "the result screen uses"});
    }
    result.scoreInfos = ReadScoreInfos(node.Child("scoreInfos"));
    // Zero is accepted but the key must be there, while fillDuration may be left out and is then
    // 0.
    result.delayBeforeShow = RequiredNonNegative(node, "delayBeforeShow");
    result.fillDuration = OptionalNonNegative(node, "fillDuration", 0.0f);
    result.rewardLabel = Path(node, "rewardLabel", result.screen, HasText, "a text");
    result.adsRewardLabel = Path(node, "adsRewardLabel", result.screen, HasText, "a text");
    result.averageSpeedLabel = Path(node, "averageSpeedLabel", result.screen, HasText, "a text");
    // Null when the name is unknown or belongs to a value that is not an integer; the set adds the
    // problem.
    result.levelToShowInterstitial = configs.Integer(node.Child("levelToShowInterstitial"));
    result.claimButton = Path(node, "claimButton", result.screen, HasButton, "a button");
    result.adsClaimButton = Path(node, "adsClaimButton", result.screen, HasButton, "a button");
    const ObjectDescription* claimButton = FindDescribed(result.screen.children, result.claimButton);
    // Both claims are compared as objects, as with the upgrade buttons. The null test matters: if
    // neither path were found, null would equal null and be reported as a shared button.
    if (claimButton && claimButton == FindDescribed(result.screen.children, result.adsClaimButton)) {
        node.Child("adsClaimButton")
            .AddProblem("is the claim button as well; the video claim needs a button of its own");
    }
    return result;
}

}  // namespace

ScreensDescription ReadScreens(ContentFiles& files, const RemoteConfigSet& configs) {
    ScreensDescription screens;
    // A file that does not open leaves its part of the result at the defaults, and the other
    // screens are still read.
    if (const auto document = files.Open("screens/main.json")) {
        screens.main = ReadMainScreen(document->Root(files.Report()), files);
    }
    if (const auto document = files.Open("screens/game.json")) {
        screens.game = ReadGameScreen(document->Root(files.Report()), files);
    }
    if (const auto document = files.Open("screens/result.json")) {
        screens.result = ReadResultScreen(document->Root(files.Report()), files, configs);
    }
    return screens;
}

}  // namespace authoring
