/*
 * Checks how the levels manager picks templates, by index or by id, and how unknown ids are
 * reported. The world is only constructed, with five templates, and no frame is stepped, so the
 * levels here come from the direct calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FlowWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LevelsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { world.Construct(5); }
    void TearDown() override { world.TearDown(); }

    FlowWorld world;
};

TEST_F(LevelsManagerTest, IndexWrapsIntoTheTemplatesAndLevelsGoUnderTheManager) {
    struct Case {
        int index;
        const char* levelId;
    };
    // A negative index (a damaged store) counts from the end instead of leaving the list.
    for (const Case& c : {Case{0, "level_0"}, Case{4, "level_4"}, Case{5, "level_0"}, Case{7, "level_2"},
                          Case{-1, "level_4"}, Case{-6, "level_4"}}) {
        // In C++ -6 % 5 is -1, so a plain remainder would leave the list; adding 5 gives 4, the
        // last template.
        const Level* level = world.levelsManager->CreateLevel(c.index);
        ASSERT_NE(level, nullptr) << "index " << c.index;
        EXPECT_EQ(level->Id(), c.levelId) << "index " << c.index;
        EXPECT_EQ(level->GetTransform().Parent(), &world.levelsManager->GetTransform());
    }
}

TEST_F(LevelsManagerTest, LevelsAndCarsByIdReportWhatIsMissing) {
    const Level* level = world.levelsManager->CreateLevel(std::string("level_3"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id(), "level_3");

    EXPECT_EQ(world.levelsManager->CreateLevel(std::string("level_9")), nullptr);
    auto& cars = *world.test.Scene().Find("Cars")->GetComponent<PlayerCarsController>();
    EXPECT_EQ(cars.CreatePlayerCar("player_car_2"), nullptr);
    // Two entries, in call order: each unknown id is named, and the successful call for "level_3"
    // adds none.
    EXPECT_THAT(world.problems, ElementsAre(HasSubstr("\"level_9\""), HasSubstr("\"player_car_2\"")));
}

}  // namespace
