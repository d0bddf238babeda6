#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Honks {
public:
    virtual ~Honks() = default;
};
class Vehicle : public Component {};
class Truck : public Vehicle {};
class Van final : public Truck, public Honks {};

// A final kind is told apart by its exact type, any other kind tried for its exact type first:
// neither shortcut may change which component a search finds.
TEST(ComponentKinds, SearchesFindTheFirstOfAKindInAttachmentOrder) {
    Scene scene;
    GameObject& object = scene.CreateObject("garage");
    Truck& truck = object.AddComponent<Truck>();
    Vehicle& vehicle = object.AddComponent<Vehicle>();
    Van& van = object.AddComponent<Van>();

    EXPECT_EQ(object.GetComponent<Vehicle>(), &truck) << "the earlier subclass, not the later exact type";
    EXPECT_EQ(object.GetComponent<Truck>(), &truck);
    EXPECT_EQ(object.GetComponent<Van>(), &van);
    EXPECT_EQ(object.GetComponent<Honks>(), &van) << "an interface beside the component base";
    EXPECT_EQ(object.GetComponent<Transform>(), &object.GetTransform());
    EXPECT_EQ(scene.CreateObject("empty").GetComponent<Van>(), nullptr);

    std::vector<Vehicle*> vehicles;
    object.GetComponents(vehicles);
    EXPECT_EQ(vehicles, (std::vector<Vehicle*>{&truck, &vehicle, &van}));
    std::vector<Truck*> trucks;
    object.GetComponents(trucks);
    EXPECT_EQ(trucks, (std::vector<Truck*>{&truck, &van}));
}

}  // namespace
