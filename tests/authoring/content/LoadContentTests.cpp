/*
 * Tests the loading of a whole content folder, from JSON files to the library a game runs on. The
 * shipped folder must load without a problem, and several tests copy it to a temporary directory,
 * change one or more values there and load the copy. The fault test expects no library at all and
 * a problem with the right file, JSON path and message. Another test reads the shipped JSON
 * directly to check the camera rotations. LoadContent refuses to run beside a living scene, so a
 * test that needs both has to load first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/ContentLibrary.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/progression/PlayerUpgradeSettingsIncome.h"
#include "support/GameTestScene.h"

namespace {

using nlohmann::json;
using ::testing::Contains;

// One fault put into a copy of the shipped content: the JSON at `pointer` in `file` is replaced
// by `value` (JSON text) or, when `fixture` is set, by that file of tests/fixtures/authoring.
struct BrokenContent {
    // Names the case in the failure trace and has no part in the check.
    const char* fault;
    const char* file;
    const char* pointer;
    // Parsed as JSON, so a string carries its own quotes: "level_99" is written with them inside
    // the raw literal. Null when fixture is set.
    const char* value;
    const char* fixture;
    // Can differ from the file that was changed: a controller lacking a trigger is reported in the
    // car or screen that uses it.
    const char* reportedFile;  ///< where the problem is reported, relative to the content folder
    const char* jsonPath;
    // Compared as a whole, so rewording a message in the loader means changing it here too.
    const char* message;  ///< "{dir}" stands for the copied content folder
};

// A missing file gives the parser empty input, which makes it throw, so a mistyped path fails the
// test rather than passing unnoticed.
json ReadJson(const std::filesystem::path& path) { return json::parse(std::ifstream(path)); }

/// Replaces the JSON at `pointer` in `file` by `value`.
void Overwrite(const std::filesystem::path& file, const char* pointer, const json& value) {
    // The document has to be read completely before the stream below opens the same file, since
    // opening it for writing empties it.
    json document = ReadJson(file);
    // Indexing by pointer creates an object key that is not there yet, so this can add a value as
    // well as replace one. A misspelt key is therefore added without complaint.
    document[json::json_pointer(pointer)] = value;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(file) << document.dump(2);
}

void Break(const std::filesystem::path& contentDir, const BrokenContent& broken) {
    // Only the chosen branch is evaluated, so the null value of a fixture case is never parsed.
    Overwrite(contentDir / broken.file, broken.pointer,
              broken.fixture ? ReadJson(std::filesystem::path(PL_TEST_FIXTURES_DIR) / "authoring" / broken.fixture)
                             : json::parse(broken.value));
}

// Replaces each occurrence, taking up the search behind the inserted text so that a replacement
// containing the placeholder is not expanded again. The placeholder must not be empty, as an empty
// one is found everywhere and the loop would not end.
std::string Replace(std::string text, std::string_view placeholder, const std::string& by) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, placeholder.size(), by);
    }
    return text;
}

TEST(LoadContentTest, ShippedContentIsCleanAndHoldsNoLevelsRoadPathOnceChecked) {
    engine::ContentReport report;
    const auto content = authoring::LoadContent(PL_SHIPPED_CONTENT_DIR, report);
    // Comparing the formatted report makes a failure print the problems themselves.
    EXPECT_EQ(report.Format(), "");
    ASSERT_NE(content, nullptr);
    for (const authoring::LevelLayout& level : content->LevelLayouts()) {
        // Path() returns a temporary owner that is gone after this statement. The weak pointer
        // stays alive only if something in the loaded content still holds the path, which would
        // keep every level's road in memory.
        const std::weak_ptr<const bezier::RoadPath> path = level.roadPath->Path();
        EXPECT_TRUE(path.expired()) << level.id << "'s road path is built only for a level or a tool that asks";
    }
}

TEST(LoadContentTest, MoneyValuesKeepEveryDigitTheyAreWrittenWith) {
    // 1.3 and 1.9 are not exact in binary, and 16777217 is the first whole number a float cannot
    // hold: read any narrower than double, the rewards and prices come out one coin short.
    testing_support::TemporaryDirectory directory;
    const std::filesystem::path contentDir = directory.Path() / "content";
    std::filesystem::copy(PL_SHIPPED_CONTENT_DIR, contentDir, std::filesystem::copy_options::recursive);
    // The loop below expects the changed price in every table the library returns, so a new
    // upgrade table has to be listed here as well.
    for (const char* table : {"upgrades/speed.json", "upgrades/acceleration.json", "upgrades/income.json"}) {
        Overwrite(contentDir / table, "/levels/1/price", json::parse("16777217"));
    }
    Overwrite(contentDir / "upgrades/income.json", "/levels/3/incomeCoeff", json::parse("1.3"));
    Overwrite(contentDir / "upgrades/income.json", "/levels/7/incomeCoeff", json::parse("1.9"));

    engine::ContentReport report;
    const auto content = authoring::LoadContent(contentDir, report);
    ASSERT_NE(content, nullptr) << report.Format();
    for (const auto& table : content->UpgradeSettings()) {
        SCOPED_TRACE(table->TypeName());
        // Compared exactly as a double. Through a float the price would come back as 16777216.
        EXPECT_EQ(table->GetPrice(1), 16777217.0);
        // Only the income table has coefficients; for the others the cast gives null and the block
        // is skipped.
        if (const auto* income = dynamic_cast<const PlayerUpgradeSettingsIncome*>(table.get())) {
            // GetIncomeCoeff takes a number one above the array index: the 1.3 written at
            // /levels/3 is read with 4, and the 1.9 at /levels/7 with 8. GetPrice(1) above reads
            // /levels/1 without such a shift.
            EXPECT_EQ(income->GetIncomeCoeff(4), 1.3);
            EXPECT_EQ(income->GetIncomeCoeff(8), 1.9);
        }
    }
}

TEST(LoadContentTest, ACarPartWithNoBoxToFoldKeepsWhatHangsBelowIt) {
    // The van's boxes fold into one mesh on its body; its rear marker, given a part of its own
    // with nothing to draw, keeps that part as it was written.
    testing_support::TemporaryDirectory directory;
    const std::filesystem::path contentDir = directory.Path() / "content";
    std::filesystem::copy(PL_SHIPPED_CONTENT_DIR, contentDir, std::filesystem::copy_options::recursive);
    // Object 1 is the rear marker, found below as "Rear". Reordering the objects in van.json would
    // hang the new part somewhere else.
    Overwrite(contentDir / "traffic/cars/van.json", "/objects/1/children",
              json::parse(R"([{"name": "Hitch", "position": [0, 0.5, -0.4]}])"));

    engine::ContentReport report;
    const auto content = authoring::LoadContent(contentDir, report);
    ASSERT_NE(content, nullptr) << report.Format();
    const auto van = std::find_if(content->TrafficCars().begin(), content->TrafficCars().end(),
                                  [](const engine::Template* recipe) { return recipe->Name() == "van"; });
    // Stops the test here, because the iterator is dereferenced below.
    ASSERT_NE(van, content->TrafficCars().end());
    // Created after the load, since LoadContent throws while a scene is alive.
    engine::Scene scene;
    const engine::GameObject* hitch = scene.Instantiate(**van).FindChild("Rear/Hitch");
    ASSERT_NE(hitch, nullptr);
    EXPECT_EQ(hitch->GetTransform().LocalPosition(), engine::Vector3(0.0f, 0.5f, -0.4f));
}

// Expects a "rotation" array of three angles, taken in the order x, y, z; a pose without that key
// throws.
engine::Quaternion Rotation(const json& pose) {
    return engine::Euler(pose.at("rotation")[0], pose.at("rotation")[1], pose.at("rotation")[2]);
}

// A quaternion and its negative are the same orientation, yet a plain blend between them takes the
// long way round. Turns of 350 and -10 degrees about one axis show the same view, but their half
// angles, 175 and -5, lie 180 apart and the dot product is -1. A positive product means both ends
// lie in one hemisphere.
TEST(LoadContentTest, ShippedCameraMovesTurnTheShortWay) {
    // Camera moves blend rotations as written: ends in opposite hemispheres swing the long way.
    const std::filesystem::path contentDir = PL_SHIPPED_CONTENT_DIR;
    std::vector<engine::Quaternion> drivingViews;
    // Collects the camera of each car file, looking only at the top level of its objects.
    for (const auto& car : std::filesystem::directory_iterator(contentDir / "cars")) {
        const json document = ReadJson(car.path());
        for (const json& object : document.at("objects")) {
            if (object.at("name") == "Camera") drivingViews.push_back(Rotation(object));
        }
    }
    // Without a driving view the inner loop below would check nothing and the test would pass
    // emptily.
    ASSERT_FALSE(drivingViews.empty());
    for (const auto& level : std::filesystem::directory_iterator(contentDir / "levels")) {
        SCOPED_TRACE(level.path().filename().string());
        const json document = ReadJson(level.path());
        const engine::Quaternion start = Rotation(document.at("startScene").at("startCameraTransform"));
        const engine::Quaternion end = Rotation(document.at("finishScene").at("endCameraTransform"));
        const engine::Quaternion finish = Rotation(document.at("finishScene").at("finishCameraTransform"));
        // Each level is checked against the view of each car, so a new car's camera has to agree
        // with all existing levels.
        for (const engine::Quaternion& driving : drivingViews) {
            EXPECT_GT(glm::dot(start, driving), 0.0f) << "start view to driving";
            EXPECT_GT(glm::dot(driving, end), 0.0f) << "driving to end view";
        }
        // Stands outside the loop because neither of these two views depends on the car.
        EXPECT_GT(glm::dot(end, finish), 0.0f) << "end view to final view";
    }
}

TEST(LoadContentTest, RefusesToRunWhileASceneIsAlive) {
    // Its animator checks need a scene of their own, and only one scene may be alive.
    testing_support::GameTestScene game;
    engine::ContentReport report;
    EXPECT_THROW((void)authoring::LoadContent(PL_SHIPPED_CONTENT_DIR, report), std::logic_error);
}

TEST(LoadContentTest, EachFaultIsReportedWhereItStartsAndNothingLoads) {
    // Some messages quote shipped values, so editing the content can change them. Setting the
    // second gear to 12 fails because the first already reaches 12, and a target of 15 fails
    // against the level's start at 20. In level_6 a width of 30 gives a half-width of 32, so the
    // shoulder adds 2, and the tightest bend has a radius of only 25.7.
    const BrokenContent cases[] = {
        {"missing level template", "game.json", "/levels/1", R"("level_99")", nullptr, "game.json", "/levels/1",
         R"("level_99": there is no {dir}/levels/level_99.json; add the file or fix the name)"},
        {"no tutorial controller", "game.json", "/playerControllers", R"(["tap"])", nullptr, "game.json",
         "/playerControllers",
         R"(no listed controller serves control type "tutorial" (the first run's tutorial); add one)"},
        {"empty gear list", "cars/player_car_1.json", "/movement/gears", "[]", nullptr, "cars/player_car_1.json",
         "/movement/gears", "no gears; give the car at least one gear, lowest first"},
        {"two gears with one top speed", "cars/player_car_1.json", "/movement/gears/1/maxSpeed", "12", nullptr,
         "cars/player_car_1.json", "/movement/gears/1/maxSpeed",
         "12 is not above the previous gear's 12; list the gears from the lowest up"},
        {"unknown collider kind", "traffic/cars/van.json", "/volumes/0/kind", R"("Sideways")", nullptr,
         "traffic/cars/van.json", "/volumes/0/kind",
         R"(unknown name "Sideways"; expected one of: Forward, Middle, Backward, Brake, Collision, Clear)"},
        {"animator without Start", "animators/player_car.json", "", nullptr, "player_car_animator_without_start.json",
         "cars/player_car_1.json", "/animator/controller",
         R"(controller "player_car" lacks trigger "Start", which the car's level-state behaviours use; add it to the controller)"},
        {"animated object missing", "animators/player_car.json", "/states/1/tracks/0/path", R"("Bonnet")", nullptr,
         "cars/player_car_1.json", "/animator/controller",
         R"(state "Start" of controller "player_car" animates "Bonnet", which is not found below "Model"; fix the path or add the object)"},
        {"road with one anchor", "levels/level_0.json", "/road/anchors", R"([{"position": [0, 0, 0]}])", nullptr,
         "levels/level_0.json", "/road/anchors",
         "RoadPath: a road path needs at least 2 anchors but has 1; add the points the road passes through"},
        {"road too wide for its bends", "levels/level_6.json", "/road/width", "30", nullptr, "levels/level_6.json",
         "/road",
         "RoadMesh: the road bends with a radius of 25.7 at 726.2 units along it (between anchors 38 and 39), tighter "
         "than its half-width of 32 (roadWidth plus shoulderWidth), so its inner edge would fold over itself; widen the "
         "bend there or narrow the road"},
        {"target before start", "levels/level_1.json", "/targetDistance", "15", nullptr, "levels/level_1.json",
         "/targetDistance", "15 does not lie beyond startDistance 20; the drive needs a length"},
        {"ad unit id in capitals", "ads/units.json", "/interstitial", R"("3F9C1E07A4B25D68E0C7F1A29B84D3E5")", nullptr,
         "ads/units.json", "/interstitial",
         R"("3F9C1E07A4B25D68E0C7F1A29B84D3E5" is not an ad unit id; the network issues them as 32 lowercase hexadecimal digits (0-9, a-f))"},
        {"ad unit id one digit short", "ads/units.json", "/banner", R"("0e5a8c3f71d94b26a0f8e3c1d7b5a49")", nullptr,
         "ads/units.json", "/banner",
         R"("0e5a8c3f71d94b26a0f8e3c1d7b5a49" is not an ad unit id; the network issues them as 32 lowercase hexadecimal digits (0-9, a-f))"},
        {"announcer without Bounce", "animators/announcer.json", "", nullptr, "announcer_animator_without_bounce.json",
         "screens/game.json", "/announcer/animator",
         R"(controller "announcer" lacks trigger "Bounce", which the combo announcer uses; add it to the controller)"},
        {"swipe controller without its car", "game.json", "/playerCars", R"(["player_car_1"])", nullptr, "game.json",
         "/playerCars", R"(lists no car "player_car_1_swipe", which every swipe controller drives)"},
        {"tutorial moving like tap", "controllers/tutorial.json", "/components/0", R"("PlayerMovementController")",
         nullptr, "controllers/tutorial.json", "/components",
         R"(control type "tutorial" moves with PlayerMovementControllerTutorial, not PlayerMovementController ("tutorial" and "tap" have their own, every other type swipes))"},
        {"swipe not a remote value", "remote/configs.json", "/control_type/values", R"(["tap"])", nullptr, "game.json",
         "/controlType",
         R"(does not list "swipe" among its values, so the remote settings cannot choose that controller; add it to the values in remote/configs.json)"},
    };
    for (const BrokenContent& broken : cases) {
        SCOPED_TRACE(broken.fault);
        // Each case gets a fresh copy, so faults do not add up and the shipped folder stays
        // untouched.
        testing_support::TemporaryDirectory directory;
        const std::filesystem::path contentDir = directory.Path() / "content";
        std::filesystem::copy(PL_SHIPPED_CONTENT_DIR, contentDir, std::filesystem::copy_options::recursive);
        Break(contentDir, broken);

        engine::ContentReport report;
        // One problem is enough to withhold the whole library; a partly loaded one is never
        // returned.
        EXPECT_EQ(authoring::LoadContent(contentDir, report), nullptr);
        // The path is put together from contentDir just as the copy was, because file names are
        // compared as text. The message gets the same folder in place of "{dir}".
        const engine::ContentProblem expected{(contentDir / broken.reportedFile).string(), broken.jsonPath,
                                              Replace(broken.message, "{dir}", contentDir.string())};
        // Asks for the expected problem among those reported, so a fault may cause further ones.
        // The full report is printed when it is absent.
        EXPECT_THAT(report.Problems(), Contains(expected)) << report.Format();
    }
}

}  // namespace
