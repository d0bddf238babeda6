/*
 * Gathers the levels played by many runs by their position in the campaign and reduces each
 * position to one row of averages. AddRun sorts a run's levels into _byPosition; Rows computes the
 * statistics afresh on each call, and the table, the CSV and the difficulty check all start from
 * it. Add the runs before printing, as the output covers only what has been added by then.
 */
#include "app/balance/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace app::balance {
namespace {

// Averages what `value` picks from each level, converted to float so that integer counts keep
// their fractions: crashes 1 and 2 give 1.5. No levels give 0 instead of a division by zero.
template <class Value>
float Mean(const std::vector<PlayedLevel>& played, Value value) {
    if (played.empty()) return 0.0f;
    float sum = 0.0f;
    for (const PlayedLevel& level : played) sum += static_cast<float>(value(level));
    return sum / static_cast<float>(played.size());
}

// Takes its own copy because it sorts. An odd count gives the middle value (3, 1, 2 gives 2), an
// even count the mean of the middle two (1, 2, 3, 4 gives 2.5).
float Median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5f * (values[middle - 1] + values[middle]);
}

std::string Fixed(float value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

std::string Upgrades(const LevelRow& row) {
    return Fixed(row.upgradesOnArrival[0], 1) + "/" + Fixed(row.upgradesOnArrival[1], 1) + "/" +
           Fixed(row.upgradesOnArrival[2], 1);
}

/// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
    // Plain text goes out unchanged. Otherwise the field is wrapped in quotes and each quote
    // inside it doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

// A negative level count is raised to 0 before the cast, which would otherwise turn it into a huge
// size.
BalanceReport::BalanceReport(std::vector<std::string> levelNames, int levels, int runs)
    : _levelNames(std::move(levelNames)), _runs(runs), _byPosition(static_cast<std::size_t>(std::max(levels, 0))) {}

void BalanceReport::AddRun(const std::vector<PlayedLevel>& played) {
    // Levels beyond the report's length are dropped. A run that ended early adds nothing to the
    // later positions, so the size of each position's list is the number of runs that finished it.
    for (std::size_t position = 0; position < played.size() && position < _byPosition.size(); ++position) {
        _byPosition[position].push_back(played[position]);
    }
}

std::vector<LevelRow> BalanceReport::Rows() const {
    std::vector<LevelRow> rows;
    for (std::size_t position = 0; position < _byPosition.size(); ++position) {
        const std::vector<PlayedLevel>& played = _byPosition[position];
        LevelRow& row = rows.emplace_back();
        row.position = static_cast<int>(position) + 1;
        // The name comes from what was really played when some run got here. Otherwise it is taken
        // from the content's order, wrapping around: with 3 names, index 4 gets name 1 (4 % 3).
        if (!played.empty()) {
            row.level = played.front().result.level;
        } else if (!_levelNames.empty()) {
            row.level = _levelNames[position % _levelNames.size()];
        }
        row.finished = static_cast<int>(played.size());
        std::vector<float> times;
        for (const PlayedLevel& level : played) times.push_back(level.result.moveTime);
        row.medianTime = Median(std::move(times));
        row.crashes = Mean(played, [](const PlayedLevel& level) { return level.result.crashes; });
        row.overtakes = Mean(played, [](const PlayedLevel& level) { return level.result.overtakes; });
        row.speedFactor = Mean(played, [](const PlayedLevel& level) { return level.result.speedFactor; });
        // The tier index counts from 0, so adding 1 makes the first tier 1 and an index of -1
        // comes out as 0.
        row.tier = Mean(played, [](const PlayedLevel& level) { return level.result.tierIndex + 1; });
        row.reward = Mean(played, [](const PlayedLevel& level) { return level.result.reward; });
        for (std::size_t upgrade = 0; upgrade < row.upgradesOnArrival.size(); ++upgrade) {
            row.upgradesOnArrival[upgrade] =
                Mean(played, [upgrade](const PlayedLevel& level) { return level.upgradesOnArrival[upgrade]; });
        }
    }
    return rows;
}

void BalanceReport::PrintTable(std::ostream& out) const {
    // Starts at the length of the heading "level", so the column fits its heading even when all
    // names are shorter.
    std::size_t nameWidth = 5;
    const std::vector<LevelRow> rows = Rows();
    for (const LevelRow& row : rows) nameWidth = std::max(nameWidth, row.level.size());
    const auto name = static_cast<int>(nameWidth);
    out << std::right << std::setw(3) << "#" << "  " << std::left << std::setw(name) << "level" << std::right
        << "  finished  median time  crashes  overtakes  speed factor  tier  reward  upgrades S/A/I\n";
    for (const LevelRow& row : rows) {
        const std::string finished = std::to_string(row.finished) + "/" + std::to_string(_runs);
        // The widths match the heading's columns, leading spaces included; the median takes 11
        // plus the 2 of " s" to fill the 13 of its heading. A width applies only to the next item
        // written, so each one needs its own, whereas left and right stay in force until changed.
        out << std::right << std::setw(3) << row.position << "  " << std::left << std::setw(name) << row.level
            << std::right << std::setw(10) << finished << std::setw(11) << Fixed(row.medianTime, 1) << " s"
            << std::setw(9) << Fixed(row.crashes, 2) << std::setw(11) << Fixed(row.overtakes, 1) << std::setw(14)
            << Fixed(row.speedFactor, 3) << std::setw(6) << Fixed(row.tier, 2) << std::setw(8)
            << Fixed(row.reward, 0) << "  " << Upgrades(row) << '\n';
    }
}

std::vector<int> BalanceReport::HarderThanTheLevelAfterNext() const {
    const std::vector<LevelRow> rows = Rows();
    std::vector<int> harder;
    // Starts at index 1 to pass over the tutorial and stops while i + 2 is still a row: 5 rows
    // compare positions 2 with 4 and 3 with 5. Writing the bound as a sum avoids the unsigned wrap
    // that size() - 2 would give for fewer than two rows.
    for (std::size_t i = 1; i + 2 < rows.size(); ++i) {
        const LevelRow& level = rows[i];
        const LevelRow& afterNext = rows[i + 2];
        if (level.finished < afterNext.finished ||
            (level.finished == afterNext.finished && level.speedFactor < afterNext.speedFactor)) {
            harder.push_back(level.position);
        }
    }
    return harder;
}

void BalanceReport::PrintDifficultyRule(std::ostream& out) const {
    // Position 1 is the tutorial, left out: the rule needs two positions after it and one more.
    if (_byPosition.size() < 4) return;
    const std::vector<int> harder = HarderThanTheLevelAfterNext();
    if (harder.empty()) {
        out << "Difficulty (finish rate, then speed factor): after the tutorial, no level is harder than the one "
               "after next.\n";
        return;
    }
    const std::vector<LevelRow> rows = Rows();
    for (const int position : harder) {
        // Positions count from 1 and rows from 0, so position 2 is rows[1] and the level after
        // next, position 4, is rows[3].
        const LevelRow& level = rows[static_cast<std::size_t>(position) - 1];
        const LevelRow& afterNext = rows[static_cast<std::size_t>(position) + 1];
        out << "Difficulty: " << level.level << " (#" << level.position << ", " << level.finished
            << " finished, speed factor " << Fixed(level.speedFactor, 3) << ") is harder than the level after next, " << afterNext.level << " (#"
            << afterNext.position << ", " << afterNext.finished << " finished, speed factor "
            << Fixed(afterNext.speedFactor, 3) << ").\n";
    }
}

void BalanceReport::WriteCsv(std::ostream& out) const {
    // The heading must keep the order of the fields written below, as nothing else ties the two
    // together.
    out << "position,level,runs,finished,finish_rate,median_time,crashes,overtakes,speed_factor,tier,reward,"
           "speed_upgrade,acceleration_upgrade,income_upgrade\n";
    for (const LevelRow& row : Rows()) {
        // The share of all runs, not of those that reached the level: 7 of 8 gives 0.875. With no
        // runs it is 0.
        const float rate = _runs > 0 ? static_cast<float>(row.finished) / static_cast<float>(_runs) : 0.0f;
        out << row.position << ',' << CsvField(row.level) << ',' << _runs << ',' << row.finished << ',' << Fixed(rate, 3) << ','
            << Fixed(row.medianTime, 2) << ',' << Fixed(row.crashes, 3) << ',' << Fixed(row.overtakes, 3) << ','
            << Fixed(row.speedFactor, 4) << ',' << Fixed(row.tier, 3) << ',' << Fixed(row.reward, 1) << ','
            << Fixed(row.upgradesOnArrival[0], 2) << ',' << Fixed(row.upgradesOnArrival[1], 2) << ','
            << Fixed(row.upgradesOnArrival[2], 2) << '\n';
    }
}

}  // namespace app::balance
