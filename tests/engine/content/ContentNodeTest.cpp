/*
 * Checks how typed values are read out of JSON content and how mistakes are reported. A fixture
 * file is loaded into a document, its root node is bound to a ContentReport, and reads through
 * that node return a value or add a problem with the file and JSON path. The tests compare the
 * complete formatted report, so a missing, extra, reordered or reworded problem fails. They go
 * from one mistake per file, through many mistakes in one file, to a file that reads without any.
 */
#include "engine/content/ContentNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/math/ExpectVector.h"

namespace engine {
namespace {

// The directory is a macro set by the build and must be a string literal. An empty name gives the
// content directory itself, which one of the cases below uses to load a directory.
std::string ContentFixture(std::string_view name) {
    return std::string(PL_TEST_FIXTURES_DIR) + "/content/" + std::string(name);
}

enum class Drive { Front, Rear, All };

// The order matters to the tests: messages list the allowed names in the order of this table, as
// in "Front, Rear, All".
constexpr EnumName<Drive> kDriveNames[] = {{"Front", Drive::Front}, {"Rear", Drive::Rear}, {"All", Drive::All}};

// One fixture file, the read that should fail on it and the text this should give. The reader is a
// plain function pointer, so the lambdas in the table cannot capture anything.
struct BrokenFixture {
    const char* file;
    void (*read)(const ContentNode& root);
    const char* expected;  ///< the formatted report after the file name
};

TEST(ContentNode, ReportsEachKindOfProblemWithFileAndPath) {
    // Paths are JSON pointers: array elements appear by index, as in /tint/2 for the third
    // component, and a key's own "/" and "~" are written ~1 and ~0, so "a/b" then "x~y" becomes
    // /a~1b/x~0y. A problem is placed at the innermost value that is wrong, but an index past the
    // end is reported at the array, /offset, as there is no element to point to. The expected
    // texts begin at the colon after the file name.
    const BrokenFixture cases[] = {
        {"wrong_type.json", [](const ContentNode& root) { (void)root.Required<float>("speed"); },
         R"(: /speed: expected a number, got "fast")"},
        {"missing_field.json", [](const ContentNode& root) { (void)root.Required<int>("gears"); },
         ": /gears: missing required field"},
        {"not_an_object.json", [](const ContentNode& root) { (void)root.Required<Pose>("start"); },
         ": /start: expected an object, got 5"},
        {"unknown_enumerator.json", [](const ContentNode& root) { (void)root.RequiredEnum("drive", kDriveNames); },
         R"(: /drive: unknown name "Sideways"; expected one of: Front, Rear, All)"},
        {"unexpected_key.json", [](const ContentNode& root) { (void)root.Required<Pose>("start"); },
         ": /start/rotaton: unknown field; expected one of: position, rotation"},
        {"int_out_of_range.json", [](const ContentNode& root) { (void)root.Required<int>("reward"); },
         ": /reward: 3000000000 is out of range for an integer (-2147483648 to 2147483647)"},
        {"int_fraction.json", [](const ContentNode& root) { (void)root.Required<int>("reward"); },
         ": /reward: expected an integer, got 2.5"},
        {"vector_short.json", [](const ContentNode& root) { (void)root.Required<Vector3>("offset"); },
         ": /offset: expected [x, y, z], got an array of 2 elements"},
        {"vector_short.json", [](const ContentNode& root) { (void)root.Child("offset").Index(2).As<float>(); },
         ": /offset: expected at least 3 elements, got an array of 2 elements"},
        {"colour_out_of_range.json", [](const ContentNode& root) { (void)root.Required<Color>("tint"); },
         ": /tint/2: expected a colour component from 0 to 1, got 1.5"},
        {"colour_bad_hex.json", [](const ContentNode& root) { (void)root.Required<Color>("tint"); },
         R"(: /tint: expected a colour ([r, g, b], [r, g, b, a] or "#RRGGBB"/"#RRGGBBAA"), got "#12345G")"},
        {"curve_unsorted.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         ": /curve/2: time 1 does not come after key 1 at time 2; key times must strictly increase"},
        {"curve_repeated_time.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         ": /curve/1: time 0 does not come after key 0 at time 0; key times must strictly increase"},
        {"curve_empty.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         ": /curve: expected at least one key, got an empty array"},
        {"curve_string.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         R"(: /curve: expected a curve (a number, [[time, value], ...] or [{"t": time, "v": value}, ...]), got "steep")"},
        {"curve_pair_shape.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         ": /curve/1: expected a [time, value] pair, got an array of 3 elements"},
        {"curve_key_without_value.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         ": /curve/0/v: missing required field"},
        {"curve_bare_pair.json", [](const ContentNode& root) { (void)root.Required<Curve>("curve"); },
         R"(: /curve/0: expected a [time, value] pair or a key {"t": time, "v": value}, got 0)"},
        {"escaped_keys.json", [](const ContentNode& root) { (void)root.Child("a/b").Required<int>("x~y"); },
         ": /a~1b/x~0y: expected an integer, got true"},
        // Column 24 ends the unexpected "sedan" counted in characters: the Ü before it is two bytes.
        {"malformed.json", [](const ContentNode&) { FAIL() << "a malformed file gives no document"; },
         ":2:24: malformed JSON: syntax error while parsing object - unexpected string literal; expected '}'"},
        {"does_not_exist.json", [](const ContentNode&) { FAIL() << "a missing file gives no document"; },
         ": file not found"},
        {"", [](const ContentNode&) { FAIL() << "a directory gives no document"; },
         ": is a directory, not a JSON file"},
    };
    for (const BrokenFixture& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ContentFixture(c.file);
        ContentReport report;
        const std::optional<ContentDocument> document = LoadJsonFile(path, report);
        // A file that cannot be loaded gives no document and has already put its problem in the
        // report, so the reader is skipped. The readers of those cases fail the test if they are
        // ever called.
        if (document) c.read(document->Root(report));
        EXPECT_TRUE(report.HasErrors());
        // Compares the whole report, so one mistake must give exactly one line. A second problem
        // caused by the first would fail here.
        EXPECT_EQ(report.Format(), path + c.expected + "\n");
    }
}

struct Car {
    std::string name;
    float topSpeed = 0.0f;
    Drive drive = Drive::Front;
    float enginePower = 0.0f;
    float engineTorque = 0.0f;
    Color tint;
    int wheelCount = 0;
    // One entry for each gear read, empty where the curve could not be read, so indices still
    // match the gears in the file.
    std::vector<Curve> gearCurves;
};

// Reads straight through without looking at whether a field failed. A failed read returns a
// fallback and leaves its problem in the report, which is how one pass can collect them all.
Car ReadCar(const ContentNode& car) {
    // Runs before the fields are read, so an unknown key comes first in the report. The names are
    // repeated in the message in the order given here.
    car.ExpectOnly({"name", "topSpeed", "drive", "engine", "gears", "tint", "wheels"});
    Car result;
    result.name = car.Required<std::string>("name");
    result.topSpeed = car.Required<float>("topSpeed");
    result.drive = car.RequiredEnum("drive", kDriveNames);
    // The child is fetched again for the second field. With "engine" set to 5 both reads fail, yet
    // the report must hold one problem at /engine and none at /engine/power or /engine/torque.
    result.enginePower = car.Child("engine").Required<float>("power");
    result.engineTorque = car.Child("engine").Required<float>("torque");
    result.tint = car.Required<Color>("tint");
    // When "wheels" is missing the problem is placed at /wheels, the part that is absent, and not
    // at /wheels/count.
    result.wheelCount = car.Child("wheels").Required<int>("count");
    // Gears come last although the file's key list names them before the tint. The report follows
    // the order of reading, so moving this loop changes the expected text of the test below.
    for (const ContentNode& gear : car.Child("gears").Elements()) {
        gear.ExpectOnly({"ratio", "curve"});
        (void)gear.Required<float>("ratio");
        result.gearCurves.push_back(gear.Required<Curve>("curve"));
    }
    return result;
}

TEST(ContentNode, CollectsEveryProblemOfAFileInOnePass) {
    const std::string path = ContentFixture("several_problems.json");
    ContentReport report;
    const std::optional<ContentDocument> document = LoadJsonFile(path, report);
    // Mistakes in the content do not stop the file from loading: it is valid JSON, and the
    // problems appear only as fields are read.
    ASSERT_TRUE(document);
    const Car car = ReadCar(document->Root(report));

    // A mistyped or missing object is reported once, not again for each field read through it.
    const std::string problems[] = {
        "/extra: unknown field; expected one of: name, topSpeed, drive, engine, gears, tint, wheels",
        "/name: expected a string, got 7",
        R"(/topSpeed: expected a number, got "fast")",
        R"(/drive: unknown name "Sideways"; expected one of: Front, Rear, All)",
        "/engine: expected an object, got 5",
        R"(/tint: expected a colour ([r, g, b], [r, g, b, a] or "#RRGGBB"/"#RRGGBBAA"), got an array of 2 elements)",
        "/wheels: missing required field",
        "/gears/1/curve: expected at least one key, got an empty array",
        "/gears/2/colour: unknown field; expected one of: ratio, curve",
        "/gears/2/curve/2: time 0.25 does not come after key 1 at time 0.5; key times must strictly increase",
    };
    // Each problem becomes a line of its own behind the same path, in the order in which ReadCar
    // meets them.
    std::string expected;
    for (const std::string& problem : problems) expected += path + ": " + problem + "\n";
    EXPECT_EQ(report.Format(), expected);

    // Readable parts still come through, the rest falls back.
    ASSERT_EQ(car.gearCurves.size(), 3u);
    // Only the first gear has a readable curve. The second is empty in the file, and the third has
    // a time out of order, which drops the whole curve and not just the bad key.
    EXPECT_EQ(car.gearCurves[0].Keys().size(), 2u);
    EXPECT_TRUE(car.gearCurves[1].Keys().empty());
    EXPECT_TRUE(car.gearCurves[2].Keys().empty());
    EXPECT_EQ(car.tint, Color{});
}

TEST(ContentNode, ReadsEveryValueType) {
    ContentReport report;
    const std::optional<ContentDocument> document = LoadJsonFile(ContentFixture("clean.json"), report);
    ASSERT_TRUE(document);
    const ContentNode root = document->Root(report);

    EXPECT_TRUE(root.Required<bool>("enabled"));
    EXPECT_EQ(root.Required<int>("laps"), 3);
    // A number written with a decimal point passes as an integer when its value is whole; the
    // fixture with 2.5 above is refused.
    EXPECT_EQ(root.Required<int>("lapsWrittenAsDecimal"), 4);
    EXPECT_EQ(root.Required<float>("speed"), 12.0f);
    EXPECT_EQ(root.Required<float>("grip"), 0.75f);
    EXPECT_EQ(root.Required<std::string>("title"), "Coast Road");
    EXPECT_EQ(root.Required<Vector2>("offset"), Vector2(1.5f, -2.0f));
    EXPECT_EQ(root.Required<Vector3>("spawn"), Vector3(0.0f, 0.5f, 10.0f));
    EXPECT_EQ(root.Required<Color>("sky"), (Color{0.25f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(root.Required<Color>("fog"), (Color{0.25f, 0.5f, 1.0f, 0.5f}));
    // A hex byte of 80 is 128, and 128 / 255 is about 0.502, not a half. The comparison is exact,
    // so the reader must divide by 255 in the same way.
    EXPECT_EQ(root.Required<Color>("paint"), (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(root.Required<Color>("glass"), (Color{0.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(root.RequiredEnum("drive", kDriveNames), Drive::Rear);

    const Pose start = root.Required<Pose>("start");
    // Positions and rotations are compared with helpers from ExpectVector.h, unlike the plain
    // values above, which must match exactly.
    ExpectNear(start.position, Vector3(0.0f, 0.0f, 5.0f));
    ExpectSameRotation(start.rotation, Euler(0.0f, 90.0f, 0.0f));
    const Pose finish = root.Required<Pose>("finish");
    ExpectNear(finish.position, Vectors::Zero);
    ExpectSameRotation(finish.rotation, IdentityRotation());

    const Curve throttle = root.Required<Curve>("throttle");
    ASSERT_EQ(throttle.Keys().size(), 3u);
    EXPECT_EQ(throttle.Keys()[2].time, 3.0f);
    EXPECT_EQ(throttle.Keys()[2].value, 12.0f);
    // Evaluated values come out of arithmetic and get a tolerance, while the stored keys are
    // compared exactly.
    EXPECT_NEAR(throttle.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(throttle.Evaluate(2.0f), 11.0f, 1e-5f);
    const Curve brake = root.Required<Curve>("brake");
    // All four numbers of each key are compared, not just time and value, so anything lost after
    // the first two shows up.
    EXPECT_EQ(brake.Keys(), (std::vector<Keyframe>{{0.0f, 1.0f, 0.0f, 2.0f}, {2.0f, 5.0f, -1.0f, 0.0f}}));
    const Curve gravity = root.Required<Curve>("gravity");
    ASSERT_EQ(gravity.Keys().size(), 1u);
    // This curve has a single key holding the value; its time is not checked.
    EXPECT_EQ(gravity.Keys()[0].value, 9.8f);

    std::vector<float> lanes;
    for (const ContentNode& lane : root.Child("lanes").Elements()) lanes.push_back(lane.As<float>());
    EXPECT_EQ(lanes, (std::vector<float>{-1.5f, 1.5f}));
    std::vector<std::string> tags;
    // The pairs are collected in the order Members gives them and compared as a list, so the order
    // counts too.
    for (const auto& [key, value] : root.Child("tags").Members()) {
        tags.push_back(std::string(key) + "=" + value.As<std::string>());
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"road=coast", "weather=sun"}));

    // Missing optional fields take their fallback without a problem.
    EXPECT_TRUE(root.HasKey("grip"));
    EXPECT_FALSE(root.HasKey("weight"));
    EXPECT_EQ(root.Optional<int>("weight", 1200), 1200);
    // The key is present, so its value of 0.75 wins over the fallback of 1.
    EXPECT_EQ(root.Optional<float>("grip", 1.0f), 0.75f);
    EXPECT_EQ(root.OptionalEnum("rearDrive", kDriveNames, Drive::All), Drive::All);
    // A missing optional child still gives a node, which says through Exists that nothing is
    // there. Asking must not add a problem.
    EXPECT_FALSE(root.OptionalChild("trailer").Exists());

    // Checked last, so it also covers the optional reads above: none of them may have left a
    // problem behind.
    EXPECT_EQ(report.Format(), "");
}

}  // namespace
}  // namespace engine
