/*
 * Turns a JSON Lines script into typed steps. LoadScript rules out what is not a regular file and
 * hands the stream to ParseScript, which parses each line, checks its nesting and passes it to a
 * StepReader made for that line. The reader picks the variant alternative by the step's field name
 * and validates its argument. A problem in a step becomes a ScriptError that starts with the file
 * and line and ends the reading, so a caller gets the whole script or none of it.
 */
#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <istream>

#include <nlohmann/json.hpp>
#include <system_error>

#include "app/GameNames.h"
#include "engine/content/JsonNesting.h"

namespace app {
namespace {

using nlohmann::json;

constexpr std::string_view kStepNames = "wait, wait_frames, wait_for, press, release, drag, click, app, screenshot";

// Throws the error for the step being read.
class StepReader {
public:
    // Keeps a reference to the name, so the string must outlive the reader; ParseScript makes one
    // per line and drops it with the line.
    StepReader(const std::string& fileName, int line) : _fileName(fileName), _line(line) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw ScriptError(_fileName + ":" + std::to_string(_line) + ": " + problem);
    }

    ScriptAction Read(const json& step) const {
        if (!step.is_object() || step.empty()) Fail("expected a step object such as {\"wait\": 1.5}, got " + step.dump());
        const std::string& name = step.begin().key();
        // Tested before the field count, because this step may have two fields, and without using
        // the name, because nlohmann keeps keys sorted: with a timeout present, the first key is
        // "timeout", not "wait_for".
        if (step.contains("wait_for")) return ReadWaitFor(step);
        if (step.size() != 1) Fail("a step has exactly one field; got " + step.dump());
        const json& argument = step.begin().value();
        if (name == "wait") return WaitStep{NonNegativeSeconds(argument, "wait")};
        if (name == "wait_frames") return WaitFramesStep{NonNegativeInteger(argument, "wait_frames")};
        if (name == "press") return ReadPress(argument);
        if (name == "release") {
            // Only the JSON boolean true passes; 1 or "true" compares unequal to it.
            if (argument != true) Fail("release takes true, as in {\"release\": true}; got " + argument.dump());
            return ReleaseStep{};
        }
        if (name == "drag") return DragStep{Pair(argument, "drag", "[dx, dy] in pixels")};
        if (name == "click") {
            if (!argument.is_string() || argument.get_ref<const std::string&>().empty()) {
                Fail("click takes the name of a button object, as in {\"click\": \"StartButton\"}; got " + argument.dump());
            }
            return ClickStep{argument.get<std::string>()};
        }
        if (name == "screenshot") {
            // The ending is compared case-sensitively, so "main.PNG" is refused.
            if (!argument.is_string() || !argument.get_ref<const std::string&>().ends_with(".png")) {
                Fail("screenshot takes the name of a PNG file, as in {\"screenshot\": \"main.png\"}; got " + argument.dump());
            }
            return ScreenshotStep{argument.get<std::string>()};
        }
        if (name == "app") {
            if (argument == "pause") return AppStep{true};
            if (argument == "resume") return AppStep{false};
            Fail("app takes \"pause\" or \"resume\", as in {\"app\": \"pause\"}; got " + argument.dump());
        }
        Fail("unknown step \"" + name + "\"; expected one of: " + std::string(kStepNames));
    }

private:
    // Collects the timeout, then the single condition, so exactly one of state, screen and event
    // is set on return. StepRunner relies on that when it dereferences the event after finding the
    // other two unset. Without a timeout field the default in WaitForStep stands.
    ScriptAction ReadWaitFor(const json& step) const {
        WaitForStep waitFor;
        for (const auto& [key, value] : step.items()) {
            if (key == "timeout") {
                waitFor.timeoutSeconds = NonNegativeSeconds(value, "timeout");
            } else if (key != "wait_for") {
                Fail("unexpected field \"" + key + "\" in a wait_for step; it takes wait_for and timeout");
            }
        }
        const json& condition = step.at("wait_for");
        if (!condition.is_object() || condition.size() != 1 || !condition.begin().value().is_string()) {
            Fail("wait_for takes one condition, {\"state\": \"Move\"}, {\"screen\": \"Result\"} or "
                 "{\"event\": \"TutorialEvents.OnBeforeOvertake\"}; got " + condition.dump());
        }
        const std::string& kind = condition.begin().key();
        const std::string& name = condition.begin().value().get_ref<const std::string&>();
        if (kind == "state") {
            waitFor.state = ParseLevelState(name);
            if (!waitFor.state) Fail("unknown level state \"" + name + "\"; expected one of: " + std::string(LevelStateNames()));
        } else if (kind == "screen") {
            waitFor.screen = ParseScreenType(name);
            if (!waitFor.screen) Fail("unknown screen \"" + name + "\"; expected one of: " + std::string(ScreenTypeNames()));
        } else if (kind == "event") {
            if (name.empty()) {
                Fail("wait_for event takes the event's name as the trace writes it, e.g. \"GameEvents.OnLevelStarted\"");
            }
            // Unlike a state or screen, the name is not looked up here; an unknown one comes out
            // when the step runs and TimesRaised answers nullopt.
            waitFor.event = name;
        } else {
            Fail("wait_for waits for a \"state\", a \"screen\" or an \"event\", not \"" + kind + "\"");
        }
        return waitFor;
    }

    ScriptAction ReadPress(const json& argument) const {
        // Handled before Pair, which would refuse these forms as not being two numbers.
        if (argument.is_null() || argument == true || (argument.is_array() && argument.empty())) return PressStep{};
        const engine::Vector2 position = Pair(argument, "press", "[x, y] from 0 to 1 (or true for the centre)");
        if (position.x < 0.0f || position.x > 1.0f || position.y < 0.0f || position.y > 1.0f) {
            Fail("press position " + argument.dump() + " lies off the screen; x and y go from 0 to 1, (0, 0) at the top left");
        }
        return PressStep{position};
    }

    engine::Vector2 Pair(const json& argument, std::string_view step, std::string_view form) const {
        if (!argument.is_array() || argument.size() != 2 || !argument[0].is_number() || !argument[1].is_number()) {
            Fail(std::string(step) + " takes " + std::string(form) + "; got " + argument.dump());
        }
        return {argument[0].get<float>(), argument[1].get<float>()};
    }

    double NonNegativeSeconds(const json& argument, std::string_view field) const {
        // The type is tested first because get would throw nlohmann's own exception on a string,
        // without the file and line. 0 and 86400 are both accepted.
        if (!argument.is_number() || !(argument.get<double>() >= 0.0 && argument.get<double>() <= kMaxStepSeconds)) {
            Fail(std::string(field) + " takes seconds, a number from 0 to " + std::to_string(kMaxStepSeconds) +
                 " (a day); got " + argument.dump());
        }
        return argument.get<double>();
    }

    std::int64_t NonNegativeInteger(const json& argument, std::string_view field) const {
        // 1.0 is refused, as nlohmann stores it as a floating-point number. A value from 2^63 to
        // 2^64 - 1 is held unsigned and turns negative in the conversion, so it is refused too.
        if (!argument.is_number_integer() || argument.get<std::int64_t>() < 0) {
            Fail(std::string(field) + " takes a whole number of at least 0; got " + argument.dump());
        }
        return argument.get<std::int64_t>();
    }

    const std::string& _fileName;
    int _line;
};

// nlohmann's messages start with "[json.exception.parse_error.101] ", which says nothing to a reader.
std::string WithoutExceptionId(std::string_view message) {
    // The tag ends at the first "] ", and both characters are skipped; a text that does not start
    // with a bracket is kept whole.
    const std::size_t end = message.find("] ");
    return std::string(message.starts_with('[') && end != std::string_view::npos ? message.substr(end + 2) : message);
}

// The carriage return counts as blank because getline can leave it on lines ending in CRLF.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

Script ParseScript(std::istream& in, const std::string& fileName) {
    Script script{fileName, {}};
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (IsBlank(text)) continue;
        const StepReader reader(fileName, line);
        json step;
        try {
            step = json::parse(text);
        } catch (const json::exception& error) {
            reader.Fail("malformed JSON: " + WithoutExceptionId(error.what()));
        }
        // Must come before Read, whose messages dump the step: nlohmann's dump recurses once per
        // level of nesting.
        if (const std::optional<std::string> tooDeep = engine::FindNestingBeyond(step)) {
            reader.Fail("at " + *tooDeep + ": " + engine::TooDeepMessage());
        }
        script.steps.push_back({line, reader.Read(step)});
    }
    return script;
}

Script LoadScript(const std::filesystem::path& file) {
    std::error_code error;
    // With the error_code overload a missing or unreachable path does not throw here; its status
    // does not count as existing, so the failed open below reports it.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A directory would read as an empty script, and a device such as /dev/zero for ever.
        throw ScriptError(file.string() + ": is not a script file but a " +
                          (std::filesystem::is_directory(status) ? "directory" : "device, pipe or socket") +
                          "; pass a JSON Lines file");
    }
    std::ifstream in(file);
    if (!in) throw ScriptError(file.string() + ": cannot read the script; check that the file exists and is readable");
    return ParseScript(in, file.string());
}

}  // namespace app
