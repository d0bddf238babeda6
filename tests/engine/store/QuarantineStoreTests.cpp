/*
 * Quarantines two damaged stores with the same timestamp and checks that the second gets a name of
 * its own while the first keeps its contents and log.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "StoreTestSupport.h"
#include "engine/store/QuarantineStore.h"

using store_test::ReadBytes;
using store_test::WriteBytes;

namespace {

std::filesystem::path Wal(std::filesystem::path file) { return file += "-wal"; }

TEST(QuarantineStoreTest, NeverReplacesAnEarlierQuarantineFromTheSameSecond) {
    testing_support::TemporaryDirectory scratch;
    const std::filesystem::path store = scratch.Path() / "prefs.db";
    const auto now = std::chrono::system_clock::now();

    WriteBytes(store, "first damage");
    WriteBytes(Wal(store), "first log");
    const std::filesystem::path first = engine::QuarantineStore(store, now);
    // This time no log is written. A log found beside the second quarantine would have to come
    // from the first, whose own log must have left the store's directory entry free.
    WriteBytes(store, "second damage");
    const std::filesystem::path second = engine::QuarantineStore(store, now);

    EXPECT_EQ(second.string(), first.string() + "-2");
    EXPECT_EQ(ReadBytes(first), "first damage");
    EXPECT_EQ(ReadBytes(Wal(first)), "first log");
    EXPECT_EQ(ReadBytes(second), "second damage");
    EXPECT_FALSE(std::filesystem::exists(Wal(second)));
    EXPECT_FALSE(std::filesystem::exists(store));
    EXPECT_FALSE(std::filesystem::exists(Wal(store)));
}

}  // namespace
