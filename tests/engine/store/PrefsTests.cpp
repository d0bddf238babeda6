/*
 * Exercises the preference store against real files in a scratch directory: typed reads and
 * writes, transactions, write observers, locking between processes and recovery from damage. Tests
 * that need a crash or a second process fork a child, which reports through a pipe once it has
 * reached the wanted point and, for a crash, is then killed. The parent opens the store only
 * afterwards, and the fixture collects the warnings given on opening. An empty warning list
 * therefore means the store was accepted as it lay, while damage shows up as one warning and one
 * file moved aside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/store/Prefs.h"
#include "support/CommittedPrefs.h"
#include "support/NamedCases.h"

using engine::PrefValue;
using engine::Prefs;
using engine::StoreError;
using engine::StoreLockedError;
using testing_support::CommittedInt;
using testing_support::TemporaryDirectory;
using testing::HasSubstr;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path StoreFile() const { return _scratch.Path() / "prefs.db"; }

    // The warning callback captures the fixture, so a store opened here must be gone before the
    // fixture is. Tests that call Prefs::Open directly leave the warning list untouched.
    std::unique_ptr<Prefs> OpenStore() {
        return Prefs::Open(StoreFile(), [this](const std::string& warning) { warnings.push_back(warning); });
    }

    /// Store files that a quarantine moved aside (without their companions).
    [[nodiscard]] std::vector<std::filesystem::path> QuarantinedStores() const {
        // The whole name has to match, so "prefs.db.corrupt-12345678-123456-2" is found but the
        // same name with "-wal" after it is not. That lets the tests count quarantines and not
        // files.
        const std::regex quarantineName(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(_scratch.Path())) {
            if (std::regex_match(entry.path().filename().string(), quarantineName)) found.push_back(entry.path());
        }
        return found;
    }

    std::vector<std::string> warnings;

private:
    TemporaryDirectory _scratch;
};

struct StoredValue {
    std::string key;
    PrefValue value;
};

TEST_F(PrefsTest, ReadsBackEachValueUnderItsOwnTypeOnly) {
    // The explicit length 3 keeps the zero byte and the "b" after it; built from the bare literal,
    // the string would end at "a". The quoted key shows that key text is stored as data and not
    // run as a statement.
    const std::vector<StoredValue> values{
        {"zero", 0},
        {"negative", -1},
        {"largest", INT_MAX},
        {"smallest", INT_MIN},
        {"empty text", std::string()},
        {"text", std::string("RELEASE TO RETURN")},
        {"utf-8 text", std::string("Überholspur \xe2\x80\x94 \xe8\xbd\xa6")},
        {"embedded zero", std::string("a\0b", 3)},
        {"'; DROP TABLE prefs; --", 7},
    };
    auto prefs = OpenStore();
    for (const StoredValue& stored : values) {
        if (const int* number = std::get_if<int>(&stored.value)) {
            prefs->SetInt(stored.key, *number);
        } else {
            prefs->SetString(stored.key, std::get<std::string>(stored.value));
        }
    }
    // Reading starts only after all the values are written, so a set that disturbed another key
    // would be noticed. The fallbacks 99 and "default" are not among the stored values, which
    // keeps a fallback distinguishable from a real read.
    for (const StoredValue& stored : values) {
        SCOPED_TRACE(stored.key);
        EXPECT_TRUE(prefs->HasKey(stored.key));
        if (const int* number = std::get_if<int>(&stored.value)) {
            EXPECT_EQ(prefs->GetInt(stored.key, 99), *number);
            EXPECT_EQ(prefs->GetString(stored.key, "default"), "default") << "an integer is not read as text";
        } else {
            EXPECT_EQ(prefs->GetString(stored.key, "default"), std::get<std::string>(stored.value));
            EXPECT_EQ(prefs->GetInt(stored.key, 99), 99) << "text is not read as an integer";
        }
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, AbsentKeyGivesTheReadersDefault) {
    auto prefs = OpenStore();
    EXPECT_FALSE(prefs->HasKey("level_index_key"));
    EXPECT_EQ(prefs->GetInt("level_index_key"), 0);
    EXPECT_EQ(prefs->GetInt("level_index_key", 1), 1);
    EXPECT_EQ(prefs->GetString("first_run_date"), "");
    EXPECT_EQ(prefs->GetString("first_run_date", "unset"), "unset");
}

TEST_F(PrefsTest, ASetReplacesAValueOfTheOtherType) {
    auto prefs = OpenStore();
    prefs->SetInt("control_type", 3);
    prefs->SetString("control_type", "tap");
    EXPECT_EQ(prefs->GetString("control_type"), "tap");
    // The text has replaced the integer 3 under the same key, so an integer read finds nothing of
    // its type and gives the fallback -5.
    EXPECT_EQ(prefs->GetInt("control_type", -5), -5);
    prefs->SetInt("control_type", 4);
    EXPECT_EQ(prefs->GetInt("control_type"), 4);
    EXPECT_EQ(prefs->GetString("control_type", "none"), "none");
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopenInNewDirectories) {
    const std::filesystem::path file = StoreFile().parent_path() / "not" / "yet" / "there" / "prefs.db";
    // Open has to create the three missing directories. The temporary store closes at the end of
    // this statement, which releases it for the next Open.
    Prefs::Open(file)->SetInt("soft_currency_key", 1250);
    {
        auto prefs = Prefs::Open(file);
        prefs->SetString("first_run_date", "638400000000000000");
        prefs->SetInt("soft_currency_key", 1300);
    }
    auto reopened = Prefs::Open(file);
    EXPECT_EQ(reopened->GetInt("soft_currency_key"), 1300);
    EXPECT_EQ(reopened->GetString("first_run_date"), "638400000000000000");
}

TEST_F(PrefsTest, EverySetThatReturnedSurvivesTheWriterBeingKilled) {
    const std::filesystem::path file = StoreFile();
    const store_test::Child writer = store_test::Spawn([&file](int output) {
        auto prefs = Prefs::Open(file);
        // A value is reported only after its SetInt has returned, so each number in the pipe
        // stands for a set that must survive the kill.
        for (int value = 1;; ++value) {
            prefs->SetInt("level_index_key", value);
            if (::write(output, &value, sizeof value) != sizeof value) return;
        }
    });

    int lastReturned = 0;
    auto readReport = [&] {
        return ::read(writer.output, &lastReturned, sizeof lastReturned) == sizeof lastReturned;
    };
    // Waiting for 50 reports makes sure the kill lands in the middle of steady writing and not
    // during start-up.
    while (lastReturned < 50 && readReport()) {
    }
    ASSERT_GE(lastReturned, 50) << "the writer stopped before it was killed";
    ::kill(writer.pid, SIGKILL);
    ::waitpid(writer.pid, nullptr, 0);
    // Reports written before the kill may still sit in the pipe. Without draining them
    // lastReturned would lag behind, and the upper bound below could fail for a correct store. The
    // loop ends at end of file, because the dead child held the last write end.
    while (readReport()) {
    }
    ::close(writer.output);

    // If 73 was the last report, the store may hold 73, or 74 when the kill fell between the
    // commit of 74 and its report. Less than 73 means a lost set, and more than 74 is impossible
    // as the writer reports before it goes on.
    const int stored = OpenStore()->GetInt("level_index_key");
    EXPECT_GE(stored, lastReturned) << "a set that returned was lost";
    EXPECT_LE(stored, lastReturned + 1) << "only the one set in flight may be there unreported";
    EXPECT_TRUE(warnings.empty()) << "a killed writer must not leave a damaged store";
}

using testing_support::PrintTo;

struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path& store)> damage;
};

// The store is 3000 filler bytes and a short text, with a log beside it that must be moved aside
// together with it.
void WriteGarbageWithLog(const std::filesystem::path& store) {
    store_test::WriteBytes(store, std::string(3000, '\x5a') + "not a database");
    store_test::WriteBytes(std::filesystem::path(store) += "-wal", "leftover log");
}

// The inner block closes the store before the file is cut. The 300 values hold 30,000 bytes of
// text between them, so half the file cannot contain a complete store.
void TruncateARealStore(const std::filesystem::path& store) {
    {
        auto prefs = Prefs::Open(store);
        for (int i = 0; i < 300; ++i) prefs->SetString("key " + std::to_string(i), std::string(100, 'x'));
    }
    std::filesystem::resize_file(store, std::filesystem::file_size(store) / 2);
}

// Outside a transaction each set commits on its own, so this leaves twenty separate commits, with
// "key 19" the last.
void TwentySets(Prefs& prefs) {
    for (int i = 0; i < 20; ++i) prefs.SetInt("key " + std::to_string(i), i);
}

/// A store whose values all sit in its write-ahead log, as a killed game leaves it.
void LeaveALogBehind(const std::filesystem::path& store, void (*write)(Prefs&) = &TwentySets) {
    const store_test::Child writer = store_test::Spawn([&store, write](int output) {
        auto prefs = Prefs::Open(store);
        write(*prefs);
        // The byte goes out only after all writes have returned. The child then pauses with the
        // store still open, so it is killed before any orderly close could run.
        const char ready = '!';
        if (::write(output, &ready, 1) != 1) return;
        ::pause();
    });
    char ready = 0;
    // A failure is recorded without returning, so the child is still killed and reaped and the
    // pipe closed.
    if (::read(writer.output, &ready, 1) != 1) ADD_FAILURE() << "the writer did not get to write";
    ::kill(writer.pid, SIGKILL);
    ::waitpid(writer.pid, nullptr, 0);
    ::close(writer.output);
}

std::filesystem::path Log(const std::filesystem::path& store) { return std::filesystem::path(store) += "-wal"; }

/// Overwrites one byte of `file` at `offset`.
void Poke(const std::filesystem::path& file, std::size_t offset) {
    std::string bytes = store_test::ReadBytes(file);
    ASSERT_GT(bytes.size(), offset);
    // XOR with a nonzero value changes the byte whatever it held, so the damage can never be a
    // no-op.
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    store_test::WriteBytes(file, bytes);
}

// Only the log is altered; the store file stays as the killed writer left it.
void DamageTheLogHeader(const std::filesystem::path& store) {
    LeaveALogBehind(store);
    Poke(Log(store), 12);
}

// The flipped byte is at offset 156, with later commits behind it. That sets this case apart from
// a log that is merely cut short at its end, which the store must accept.
void DamageAnEarlyLogFrame(const std::filesystem::path& store) {
    LeaveALogBehind(store);
    // Inside the first frame's page; the frames of the later sets follow it.
    Poke(Log(store), 32 + 24 + 100);
}

class DamagedStoreTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsKeptAsideUnchangedAndAFreshStoreStarts) {
    GetParam().damage(StoreFile());
    // Both files are read after the damage but before the store opens, since opening moves them
    // away. If there is no log, ReadBytes gives an empty string and hadLog skips the comparison.
    const std::string damagedBytes = store_test::ReadBytes(StoreFile());
    const bool hadLog = std::filesystem::exists(std::filesystem::path(StoreFile()) += "-wal");
    const std::string logBytes = store_test::ReadBytes(std::filesystem::path(StoreFile()) += "-wal");

    // Opening, setting and closing all happen in this statement, so the value 10 must reach the
    // fresh store's files before the reopening below.
    OpenStore()->SetInt("soft_currency_key", 10);

    const std::vector<std::filesystem::path> aside = QuarantinedStores();
    // This must stop the test on failure, because the checks below index the first entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(store_test::ReadBytes(aside[0]), damagedBytes);
    if (hadLog) {
        EXPECT_EQ(store_test::ReadBytes(std::filesystem::path(aside[0]) += "-wal"), logBytes);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(aside[0].string()));

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("soft_currency_key"), 10);
    // The truncated store and both damaged logs held "key 0", so finding it here would mean old
    // contents had leaked into the fresh store.
    EXPECT_FALSE(reopened->HasKey("key 0"));
    EXPECT_EQ(warnings.size(), 1u) << "the fresh store is sound";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"GarbageWithLog", &WriteGarbageWithLog},
                                           DamageCase{"TruncatedStore", &TruncateARealStore},
                                           DamageCase{"DamagedLogHeader", &DamageTheLogHeader},
                                           DamageCase{"DamagedLogFrame", &DamageAnEarlyLogFrame}),
                         testing_support::CaseName{});

TEST_F(PrefsTest, ALogTornAtItsEndByAKillIsNotDamage) {
    LeaveALogBehind(StoreFile());
    const std::uintmax_t size = std::filesystem::file_size(Log(StoreFile()));
    // Cutting 100 bytes tears the end of the log, where the last commit, "key 19", was written.
    // The check therefore asks for "key 18", the newest value whose commit lies before the tear.
    std::filesystem::resize_file(Log(StoreFile()), size - 100);

    auto prefs = OpenStore();
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(QuarantinedStores().empty());
    EXPECT_EQ(prefs->GetInt("key 18", -1), 18) << "everything before the torn write is there";
}

TEST_F(PrefsTest, ATransactionSpanningManyPagesOfTheLogIsNotDamage) {
    // One commit covers 200 values of 100 bytes, so the log holds a long run of pages before the
    // commit that completes them. Such a run must not be taken for damage. The lambda captures
    // nothing because the helper takes a plain function pointer.
    LeaveALogBehind(StoreFile(), [](Prefs& prefs) {
        Prefs::Transaction many(prefs);
        for (int i = 0; i < 200; ++i) prefs.SetString("key " + std::to_string(i), std::string(100, 'x'));
        many.Commit();
    });

    auto prefs = OpenStore();
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(QuarantinedStores().empty());
    EXPECT_EQ(prefs->GetString("key 199"), std::string(100, 'x'));
}

TEST_F(PrefsTest, UnusablePathFailsWithoutMovingAnythingAside) {
    // Two kinds of unusable path are prepared: one that needs a directory where a regular file
    // stands, and one where the store's own name is a directory. Neither is a damaged store, so
    // nothing may be quarantined.
    store_test::WriteBytes(StoreFile().parent_path() / "a-file", "");
    std::filesystem::create_directory(StoreFile());
    for (const std::filesystem::path& file : {StoreFile().parent_path() / "a-file" / "prefs.db", StoreFile()}) {
        SCOPED_TRACE(file);
        try {
            Prefs::Open(file);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string()));
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(StoreFile()));
    EXPECT_TRUE(QuarantinedStores().empty());
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenIsRefusedWhenItOpens) {
    Prefs::Open(StoreFile())->SetInt("level_index_key", 3);
    namespace fs = std::filesystem;
    // Only the store file is made read-only. The directory and the lock file stay writable for
    // everyone, so a refusal can come from the store file alone and not from failing to create or
    // lock something next to it.
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(StoreFile().parent_path(), fs::perms::all);
    fs::permissions(fs::path(StoreFile()) += ".lock", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));

    const std::filesystem::path file = StoreFile();
    // The check runs in a child because giving up superuser rights would otherwise affect the rest
    // of the test process. If they cannot be given up, Open is skipped and the message sent back
    // fails both expectations.
    const std::string outcome = store_test::CollectOutput(store_test::Spawn([&file](int output) {
        // The superuser may write any file; the store is opened as a user who may not.
        std::string result = "opened";
        if (::geteuid() == 0 && ::setuid(65534) != 0) result = "cannot leave the superuser";
        try {
            if (result == "opened") Prefs::Open(file);
        } catch (const StoreError& error) {
            result = error.what();
        }
        (void)!::write(output, result.data(), result.size());
    }));
    EXPECT_THAT(outcome, HasSubstr(file.string()));
    EXPECT_THAT(outcome, HasSubstr("read-only"));
}

TEST_F(PrefsTest, TellsTheTypeOfAStoredValue) {
    auto prefs = OpenStore();
    prefs->SetInt("level_index_key", 1);
    prefs->SetString("control_type", "tap");
    EXPECT_EQ(prefs->TypeOf("level_index_key"), engine::PrefType::Int);
    EXPECT_EQ(prefs->TypeOf("control_type"), engine::PrefType::String);
    EXPECT_EQ(prefs->TypeOf("soft_currency_key"), std::nullopt);
}

/// Opens the store in a child process and returns "opened" or the error it got.
std::string OpenInAnotherProcess(const std::filesystem::path& file) {
    return store_test::CollectOutput(store_test::Spawn([&file](int output) {
        std::string outcome = "opened";
        // Only the lock error is turned into text. Any other exception ends the child with nothing
        // written, so the result is empty and matches neither "opened" nor "locked: ".
        try {
            Prefs::Open(file);
        } catch (const StoreLockedError& error) {
            outcome = std::string("locked: ") + error.what();
        }
        (void)!::write(output, outcome.data(), outcome.size());
    }));
}

TEST_F(PrefsTest, AnotherProcessIsRefusedWhileTheStoreIsOpen) {
    {
        auto prefs = OpenStore();
        // The child is forked while this process holds the store, and its own Open must be
        // refused. The same call after the block must succeed, which shows that closing gives the
        // lock up.
        const std::string outcome = OpenInAnotherProcess(StoreFile());
        EXPECT_THAT(outcome, HasSubstr("locked: "));
        EXPECT_THAT(outcome, HasSubstr(StoreFile().string()));
        EXPECT_THAT(outcome, HasSubstr("another Passing Lane is running with the same data directory"));
    }
    EXPECT_EQ(OpenInAnotherProcess(StoreFile()), "opened") << "closing the store releases it";
}

// Notes each reported write and, at that very moment, asks the store whether the key is already
// there. This proves that observers run after the value is stored and may read from the store.
struct WriteRecorder {
    struct Write {
        std::string key;
        PrefValue value;
        bool alreadyStored;
        friend bool operator==(const Write&, const Write&) = default;
    };
    void OnWritten(const std::string& key, const PrefValue& value) {
        writes.push_back({key, value, prefs->HasKey(key)});
    }

    Prefs* prefs;
    std::vector<Write> writes;
};

TEST_F(PrefsTest, WriteObserverSeesEachCommittedWrite) {
    auto prefs = OpenStore();
    WriteRecorder recorder{prefs.get(), {}};
    // The subscription refers to the recorder by address, so the recorder has to stay alive and in
    // place while sets are made.
    prefs->OnWritten.Subscribe<&WriteRecorder::OnWritten>(&recorder);
    prefs->SetInt("soft_currency_key", 5);
    prefs->SetString("control_type", "tap");
    // Setting the same value again is still a write and has to appear as a third entry.
    prefs->SetInt("soft_currency_key", 5);
    EXPECT_EQ(recorder.writes, (std::vector<WriteRecorder::Write>{{"soft_currency_key", 5, true},
                                                                   {"control_type", std::string("tap"), true},
                                                                   {"soft_currency_key", 5, true}}));
}

TEST_F(PrefsTest, ATransactionStoresItsSetsTogetherOrNotAtAll) {
    auto prefs = OpenStore();
    // This set comes before the subscription, so it is missing from the recorded writes below.
    prefs->SetInt("soft_currency_key", 150);
    WriteRecorder recorder{prefs.get(), {}};
    prefs->OnWritten.Subscribe<&WriteRecorder::OnWritten>(&recorder);
    {
        Prefs::Transaction purchase(*prefs);
        prefs->SetInt("Speed_upgrade", 2);
        {
            // Committing the inner transaction only hands its sets to the outer one. The store
            // itself reads 50 at once, while the value committed in the file stays 150 until the
            // outer Commit.
            Prefs::Transaction nested(*prefs);
            prefs->SetInt("soft_currency_key", 50);
            nested.Commit();
        }
        EXPECT_EQ(prefs->GetInt("soft_currency_key"), 50) << "reads inside see the new values";
        EXPECT_EQ(CommittedInt(StoreFile(), "Speed_upgrade"), std::nullopt) << "nothing is committed before the end";
        EXPECT_EQ(CommittedInt(StoreFile(), "soft_currency_key"), 150);
        purchase.Commit();
    }
    EXPECT_EQ(CommittedInt(StoreFile(), "Speed_upgrade"), 2);
    EXPECT_EQ(CommittedInt(StoreFile(), "soft_currency_key"), 50);
    // Observers see each set as it is made, in order.
    EXPECT_EQ(recorder.writes, (std::vector<WriteRecorder::Write>{{"Speed_upgrade", 2, true},
                                                                   {"soft_currency_key", 50, true}}));

    {
        // Leaving the block without Commit rolls back: the currency returns from 0 to 50 and the
        // new key disappears.
        Prefs::Transaction abandoned(*prefs);
        prefs->SetInt("soft_currency_key", 0);
        prefs->SetString("control_type", "tap");
    }
    EXPECT_EQ(prefs->GetInt("soft_currency_key"), 50) << "a transaction ended without Commit undoes its sets";
    EXPECT_FALSE(prefs->HasKey("control_type"));
    prefs->SetInt("level_index_key", 3);
    EXPECT_EQ(CommittedInt(StoreFile(), "level_index_key"), 3) << "sets after it commit on their own again";
}

TEST_F(PrefsTest, AWriterKilledInsideATransactionLeavesNoneOfItsSets) {
    const std::filesystem::path file = StoreFile();
    Prefs::Open(file)->SetInt("soft_currency_key", 150);
    const store_test::Child writer = store_test::Spawn([&file](int output) {
        auto prefs = Prefs::Open(file);
        Prefs::Transaction purchase(*prefs);
        // The child reports after this set but never commits, so the kill finds the transaction
        // open. The next Open must drop the upgrade, keep the earlier 150 and not treat the
        // leftovers as damage.
        prefs->SetInt("Speed_upgrade", 2);
        const char ready = '!';
        if (::write(output, &ready, 1) != 1) return;
        ::pause();
    });
    char ready = 0;
    ASSERT_EQ(::read(writer.output, &ready, 1), 1);
    ::kill(writer.pid, SIGKILL);
    ::waitpid(writer.pid, nullptr, 0);
    ::close(writer.output);

    auto prefs = OpenStore();
    EXPECT_FALSE(prefs->HasKey("Speed_upgrade"));
    EXPECT_EQ(prefs->GetInt("soft_currency_key"), 150);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
