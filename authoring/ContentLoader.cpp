/*
 * Turns a content directory into one library, or into null if any problem was reported on the way.
 * Loading walks game.json section by section, and the readers append to a library they all share
 * while problems gather in the report, so one run can show several of them. Order matters: the
 * remote configs are read before the screens and control types that use them, and the checks
 * between controllers, cars and control types come after those lists are filled. The library owns
 * the templates, while its entries for levels, cars and controllers hold plain pointers to them.
 */
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "authoring/ContentFiles.h"
#include "authoring/ContentLibrary.h"
#include "authoring/assets/LevelAsset.h"
#include "authoring/assets/PlayerCarAsset.h"
#include "authoring/assets/PlayerControllerAsset.h"
#include "authoring/assets/PropAssets.h"
#include "authoring/assets/RemoteConfigSet.h"
#include "authoring/assets/TrafficCarAsset.h"
#include "authoring/fields/ProgressionFields.h"
#include "authoring/fields/ServicesFields.h"
#include "authoring/fields/TrafficFields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/progression/PlayerUpgradeSettings.h"
#include "game/services/RemoteConfigString.h"
#include "game/services/UnitIds.h"
#include "game/traffic/TrafficGeneratorSettings.h"

namespace authoring {

namespace {

using engine::ContentNode;

// The effect the traffic cars' chain reaction loads by name.
constexpr std::string_view kExplosionEffect = "NukeConeExplosionFire";

// LoadUpgrades demands a table for each type listed here. Its message says "all three", so a new
// type means a change in both places.
constexpr PlayerUpgradeType kUpgradeTypes[] = {PlayerUpgradeType::Speed, PlayerUpgradeType::Acceleration,
                                               PlayerUpgradeType::Income};

// Both of these control types need the car kTapCarId. RequireCars takes any other type for a swipe
// one, so a new type that is not a swipe must be added here, or it will demand the swipe car.
bool IsTapOrTutorial(const std::string& controlType) {
    return controlType == GameController::kTapControlType || controlType == GameController::kTutorialControlType;
}

}  // namespace

/// Reads game.json and everything it names into a library, checking the contract between the
/// content and the game (the control types and car ids the game asks for, the named effect).
class ContentLoader {
public:
    ContentLoader(const std::filesystem::path& contentDir, engine::ContentReport& report, ContentDrawing drawing)
        : _files(contentDir, report), _drawing(drawing), _library(new ContentLibrary()) {}

    std::shared_ptr<const ContentLibrary> Load() {
        // The caller's report may already hold problems, so Load compares counts instead of
        // testing for none: with 2 before and 2 after the library is returned, with 3 after the
        // result is null.
        const std::size_t problemsBefore = _files.Report().Problems().size();
        if (const std::optional<engine::ContentDocument> manifest = _files.Open("game.json")) {
            LoadManifest(manifest->Root(_files.Report()));
        }
        if (_files.Report().Problems().size() > problemsBefore) return nullptr;
        return _library;
    }

private:
    void LoadManifest(const ContentNode& manifest) {
        // The remote configs, traffic generation, unit ids and screens have no key here, because
        // their readers below are given no manifest node.
        manifest.ExpectOnly({"levels", "playerCars", "playerControllers", "controlType", "analyticsControlType",
                             "trafficCars", "upgrades", "effects"});
        // Must come before ReadScreens and the _configs.Text calls, which take their values from
        // what is read here.
        _configs.Read(_files);
        _library->_remoteConfigs = _configs.All();
        // Level and layout are appended together, so _levelLayouts[i] belongs to _levels[i].
        // Anything that adds to one list must add to the other.
        ForEachNamed(manifest.Child("levels"), "levels", [this](const ContentNode& node, const std::string& name) {
            LevelRead level = ReadLevel(node, name, _files, _drawing);
            _library->_levels.push_back({Keep(std::move(level.prefab)), name});
            _library->_levelLayouts.push_back(std::move(level.layout));
        });
        ForEachNamed(manifest.Child("playerCars"), "cars", [this](const ContentNode& node, const std::string& name) {
            _library->_playerCars.push_back({Keep(ReadPlayerCar(node, name, _files)), name});
        });
        ForEachNamed(manifest.Child("playerControllers"), "controllers",
                     [this](const ContentNode& node, const std::string& name) { LoadPlayerController(node, name); });
        ForEachNamed(manifest.Child("trafficCars"), "traffic/cars",
                     [this](const ContentNode& node, const std::string& name) {
                         _library->_trafficCars.push_back(Keep(ReadTrafficCar(node, name)));
                     });
        LoadTrafficGeneration();
        LoadUpgrades(manifest.Child("upgrades"));
        LoadEffects(manifest.Child("effects"));
        LoadUnitIds();
        _library->_screens = ReadScreens(_files, _configs);
        // Copies the shared pointers so that the named templates outlive the loader, whose _files
        // goes away with it. It has to follow the readers that request such templates, or the
        // later ones would be left out.
        for (const auto& namedTemplate : _files.NamedTemplates()) _library->_templates.push_back(namedTemplate);
        // Compares lists that must already be complete. Run earlier, it would report controllers
        // and cars as absent that simply had not been loaded yet.
        CheckControlTypes(manifest);
        _library->_analyticsControlType = _configs.Text(manifest.Child("analyticsControlType"));
    }

    /// Opens folder/NAME.json for every NAME in `list` (each once) and hands its root to `read`.
    template <class Read>
    void ForEachNamed(const ContentNode& list, std::string_view folder, Read read) {
        const std::vector<ContentNode> names = list.Elements();
        // Only a list that is present but has no elements is reported here; for an absent one the
        // loop below has nothing to do.
        if (list.Exists() && names.empty()) list.AddProblem("is empty; name at least one");
        std::set<std::string, std::less<>> seen;
        for (const ContentNode& name : names) {
            const std::optional<std::string> text = name.Read<std::string>();
            // insert(...).second is false for a name already seen. For the list "a", "b", "a" the
            // third entry is reported and skipped, so `read` runs at most twice.
            if (text && !seen.insert(*text).second) {
                name.AddProblem("\"" + *text + "\" is listed twice; list each once");
                continue;
            }
            const std::optional<engine::ContentDocument> document = _files.OpenNamed(name, folder);
            // Dereferencing `text` relies on OpenNamed giving a document only for a name that
            // reads as a string.
            if (document) read(document->Root(_files.Report()), *text);
        }
    }

    /// Keeps the template alive as long as the library; the game's lists refer to it by pointer.
    const engine::Template* Keep(std::shared_ptr<const engine::Template> prefab) {
        // The raw pointer is taken before the move empties `prefab`. It stays valid when
        // _templates grows, because a reallocation moves the shared pointers and not the templates
        // they own.
        const engine::Template* kept = prefab.get();
        _library->_templates.push_back(std::move(prefab));
        return kept;
    }

    void LoadPlayerController(const ContentNode& node, const std::string& name) {
        PlayerControllerAsset controller = ReadPlayerController(node, name);
        // The test comes before the push_back, otherwise the controller would find itself and
        // count as its own duplicate. A duplicate is still appended; the reported problem is what
        // makes Load return null.
        if (ServesControlType(controller.controlType)) {
            node.Child("controlType")
                .AddProblem("\"" + controller.controlType +
                            "\" is already served by another "
                            "listed controller; give each control type one controller");
        }
        _library->_playerControllers.push_back({Keep(std::move(controller.prefab)), controller.controlType});
    }

    /// The control types and cars that the game asks for by name must be there.
    void CheckControlTypes(const ContentNode& manifest) {
        const ContentNode controllers = manifest.Child("playerControllers");
        // Without a controller list each requirement below would fail and add a follow-up problem.
        // Returning here also leaves _controlType unread.
        if (!controllers.Exists()) return;
        RequireControlType(controllers, GameController::kTutorialControlType, "the first run's tutorial");
        RequireControlType(controllers, GameController::kTapControlType,
                           "hold to overtake, which the game falls back to");
        RequireCars(manifest.Child("playerCars"));
        LoadControlType(manifest.Child("controlType"));
    }

    void RequireControlType(const ContentNode& list, const std::string& controlType, std::string_view meaning) {
        if (ServesControlType(controlType)) return;
        list.AddProblem("no listed controller serves control type \"" + controlType + "\" (" + std::string(meaning) +
                        "); add one");
    }

    // Searches the controllers loaded so far, so the answer depends on the moment of the call:
    // LoadPlayerController asks during loading to find duplicates, the later checks ask about the
    // full list.
    [[nodiscard]] bool ServesControlType(const std::string& controlType) const {
        const auto& controllers = _library->_playerControllers;
        return std::any_of(controllers.begin(), controllers.end(),
                           [&controlType](const PlayerControllerTemplate& c) { return c.controlType == controlType; });
    }

    void RequireCars(const ContentNode& cars) {
        const auto& controllers = _library->_playerControllers;
        // The tap car is required in any case, the swipe car only if some controller is neither
        // tap nor tutorial. With just those two listed, kTapCarId is enough; one more controller
        // of another type makes kSwipeCarId necessary too.
        const bool anySwipe =
            std::any_of(controllers.begin(), controllers.end(),
                        [](const PlayerControllerTemplate& c) { return !IsTapOrTutorial(c.controlType); });
        RequireCar(cars, GameController::kTapCarId, "the tap and tutorial controllers drive");
        if (anySwipe) RequireCar(cars, GameController::kSwipeCarId, "every swipe controller drives");
    }

    void RequireCar(const ContentNode& cars, const std::string& id, std::string_view user) {
        const auto& listed = _library->_playerCars;
        // Looks at the cars that were loaded, not at the names in the list, so a listed car whose
        // file did not open is reported here as well.
        const bool found =
            std::any_of(listed.begin(), listed.end(), [&id](const PlayerCarTemplate& car) { return car.id == id; });
        if (!found && cars.Exists()) cars.AddProblem("lists no car \"" + id + "\", which " + std::string(user));
    }

    void LoadControlType(const ContentNode& reference) {
        _library->_controlType = _configs.Text(reference);
        // Without a resolved text there is no default to check, and the dereference below needs
        // one.
        if (!_library->_controlType) return;
        const std::string& fallback =
            engine::Authoring<RemoteConfigString, ContentSource>::DefaultValue(*_library->_controlType);
        if (!ServesControlType(fallback)) {
            reference.AddProblem("its default \"" + fallback +
                                 "\" is served by no listed controller; the game "
                                 "uses it until the remote settings name another");
        }
        CheckControlTypeValues(reference, _configs.TextValues(reference));
    }

    /// The texts the remote settings may send must each choose a listed controller for after the
    /// tutorial, and every such controller must be among them.
    void CheckControlTypeValues(const ContentNode& reference, const std::vector<std::string>& values) {
        // Without this return, an empty value list would make the second loop report every
        // controller except the tutorial's.
        if (values.empty()) return;
        // The check runs both ways. With controllers for tutorial, tap and one swipe type, and the
        // values tap and tutorial, the first loop rejects tutorial as a value and the second
        // reports the swipe type as not listed.
        for (const std::string& value : values) {
            if (value == GameController::kTutorialControlType || !ServesControlType(value)) {
                reference.AddProblem("its value \"" + value +
                                     "\" chooses no listed controller for after the tutorial; list one that "
                                     "serves it, or drop the value");
            }
        }
        for (const PlayerControllerTemplate& controller : _library->_playerControllers) {
            // The loop above refuses the tutorial type as a value, so demanding it here would
            // leave no list that passes both checks.
            if (controller.controlType == GameController::kTutorialControlType) continue;
            if (std::find(values.begin(), values.end(), controller.controlType) == values.end()) {
                reference.AddProblem("does not list \"" + controller.controlType +
                                     "\" among its values, so the remote settings cannot choose that controller; "
                                     "add it to the values in remote/configs.json");
            }
        }
    }

    void LoadTrafficGeneration() {
        // The path is fixed and not named by the manifest, so this file is read whatever game.json
        // lists.
        const std::optional<engine::ContentDocument> document = _files.Open("traffic/generation.json");
        if (!document) return;
        const ContentNode root = document->Root(_files.Report());
        root.ExpectOnly({"settings"});
        const ContentNode list = root.Child("settings");
        for (const ContentNode& node : list.Elements()) {
            auto settings = std::make_shared<TrafficGeneratorSettings>();
            engine::Authoring<TrafficGeneratorSettings, ContentSource>::Read(*settings, node);
            _library->_trafficGenerationSettings.push_back(std::move(settings));
        }
        const auto& all = _library->_trafficGenerationSettings;
        // any_of is false for an empty range, so a present list without entries is reported below,
        // just like one whose entries start at levels 1 and 5.
        const bool fromFirstLevel =
            std::any_of(all.begin(), all.end(), [](const auto& settings) { return settings->StartLevel() == 0; });
        if (list.Exists() && !fromFirstLevel) {
            list.AddProblem("has no entry with startLevel 0, so the first levels would get no traffic; add one");
        }
    }

    void LoadUpgrades(const ContentNode& list) {
        // The file name is ignored: the type stored inside the table decides which upgrade it
        // describes.
        ForEachNamed(list, "upgrades", [this](const ContentNode& node, const std::string&) {
            std::shared_ptr<const PlayerUpgradeSettings> settings = ReadUpgradeSettings(node);
            // A null entry must not reach the list, since HasUpgrade dereferences each one. The
            // type then counts as absent below unless another table provides it.
            if (!settings) return;
            if (HasUpgrade(settings->UpgradeType())) {
                node.Child("upgradeType").AddProblem("another listed table is already of this type; list one per type");
            }
            _library->_upgradeSettings.push_back(std::move(settings));
        });
        // An absent section would otherwise add one more problem for each upgrade type.
        if (!list.Exists()) return;
        for (PlayerUpgradeType type : kUpgradeTypes) {
            if (!HasUpgrade(type)) {
                list.AddProblem("lists no " + std::string(PlayerUpgradeTypeName(type)) +
                                " table; the game reads all three upgrades");
            }
        }
    }

    [[nodiscard]] bool HasUpgrade(PlayerUpgradeType type) const {
        const auto& all = _library->_upgradeSettings;
        return std::any_of(all.begin(), all.end(),
                           [type](const auto& settings) { return settings->UpgradeType() == type; });
    }

    void LoadEffects(const ContentNode& list) {
        bool hasExplosion = false;
        // This loop does not go through ForEachNamed and has no test of its own for an empty list;
        // that case ends in the explosion check below, because hasExplosion stays false.
        for (const ContentNode& name : list.Elements()) {
            std::shared_ptr<const engine::Template> effect = _files.NamedTemplate(name, "effects", ReadEffect);
            if (!effect) continue;
            // Compares the template's own name exactly, so a different spelling or letter case
            // does not count.
            hasExplosion = hasExplosion || effect->Name() == kExplosionEffect;
            _library->_effects.push_back(std::move(effect));
        }
        if (list.Exists() && !hasExplosion) {
            list.AddProblem("lists no \"" + std::string(kExplosionEffect) +
                            "\", the fire of the traffic chain reaction");
        }
    }

    void LoadUnitIds() {
        const std::optional<engine::ContentDocument> document = _files.Open("ads/units.json");
        if (!document) return;
        // Shared, because the advertising manager and the result screen are given the same ids
        // when the scene is built.
        auto unitIds = std::make_shared<Advertising::UnitIds>();
        engine::Authoring<Advertising::UnitIds, ContentSource>::Read(*unitIds, document->Root(_files.Report()));
        _library->_unitIds = std::move(unitIds);
    }

    // Carries the caller's report, so problems found by the different readers end up in the one
    // place where Load counts them.
    ContentFiles _files;
    ContentDrawing _drawing;
    // Holds nothing useful until LoadManifest calls Read on it.
    RemoteConfigSet _configs;
    // The loader fills the library through this mutable pointer; Load hands out only a pointer to
    // const.
    std::shared_ptr<ContentLibrary> _library;
};

std::shared_ptr<const ContentLibrary> LoadContent(const std::filesystem::path& contentDir,
                                                  engine::ContentReport& report, ContentDrawing drawing) {
    // A scene that is already alive is a mistake in the program's call order, not in the content,
    // so it throws before any file is opened instead of adding to the report.
    if (engine::Scene::HasCurrent()) {
        throw std::logic_error(
            "authoring::LoadContent: a scene is alive; load the content before creating the "
            "game's scene (the loader checks animators in a scene of its own)");
    }
    // The loader is a temporary and is destroyed on return, together with its files and configs.
    // Whatever the game needs later must by then be held by the library.
    return ContentLoader(contentDir, report, drawing).Load();
}

}  // namespace authoring
