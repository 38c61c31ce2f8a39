// The car catalogue: unlock records, prices and the persistent selection.

#include <gtest/gtest.h>

#include <string>

#include "services/character_info.h"
#include "services_test_fixture.h"

namespace lr {
namespace {

using testing::BuildServiceHolder;
using testing::ServiceHolder;

// Runs the car catalogue against a real service holder and the test's store. Build makes six cars,
// hands them to the character service and steps once; SetUp calls it, and a test that restarts
// calls it again to replace the holder. The tests share state through the store: coins pay for a
// car, and the unlock record and selected index are read back from there.
class CarCatalogue : public testing::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Build();
    }
    void Build() {
        holder = BuildServiceHolder(scene(), device);
        struct Car {
            const char* name;
            int price;
            bool free;
        };
        // The position in this table is the index the tests use: 1 is Blue at 100, 2 is taxi at
        // 250.
        const Car cars[] = {{"Red", 0, true},    {"Blue", 100, false}, {"taxi", 250, false},
                            {"Van", 400, false}, {"Jeep", 800, false}, {"Racer", 1500, false}};
        for (const Car& c : cars) {
            SceneObject& car = scene().CreateTemplate(c.name);
            auto& info = car.AddComponent<CharacterInfo>();
            info.characterName = c.name;
            info.characterPrice = c.price;
            info.isFree = c.free;
            // The catalogue is given the car's address, so the car has to outlive scene loads.
            scene().DontDestroyOnLoad(car);
            holder.characters->characters.push_back(&car);
        }
        Step();
    }
    CharacterInfo& Info(int i) { return *holder.characters->Info(i); }

    RecordingAudioDevice device;
    ServiceHolder holder;
};

TEST_F(CarCatalogue, FreshInstallHasOnlyTheFreeCarsUnlocked) {
    EXPECT_EQ(holder.characters->SelectedIndex(), 0);
    EXPECT_TRUE(Info(0).IsUnlocked());
    for (int i = 1; i < holder.characters->Count(); ++i) EXPECT_FALSE(Info(i).IsUnlocked()) << i;
}

TEST_F(CarCatalogue, UnlockSpendsThePriceOnceAndStoresTheRecordUnderTheUpperCaseName) {
    // A copy of a car (as the carousel makes them) carries its name in upper case.
    SceneObject& copy = scene().Instantiate(*holder.characters->Character(2));
    EXPECT_EQ(copy.GetComponent<CharacterInfo>()->characterName, "TAXI");
    EXPECT_EQ(Info(2).UnlockKey(), "TAXI");

    struct Case {
        int car;
        int balance;
        bool unlocked;
        int balanceAfter;
    };
    // The rows run in order on one store: the fourth relies on the third having unlocked Blue.
    const Case cases[] = {
        {0, 0, true, 0},      // free: nothing stored, nothing spent
        {1, 99, false, 99},   // one coin short
        {1, 100, true, 0},    // exactly the price
        {1, 500, true, 500},  // already unlocked: nothing spent
        {2, 300, true, 50},
    };
    for (const Case& c : cases) {
        // Sets the balance exactly; a negative amount adds, so going from 0 to 99 removes -99.
        holder.coins->RemoveCoins(holder.coins->Coins() - c.balance);
        bool before = store().HasKey(Info(c.car).UnlockKey());
        EXPECT_EQ(Info(c.car).Unlock(), c.unlocked) << c.car << " with " << c.balance;
        EXPECT_EQ(holder.coins->Coins(), c.balanceAfter) << c.car << " with " << c.balance;
        EXPECT_EQ(Info(c.car).IsUnlocked(), c.unlocked);
        if (!c.unlocked) {
            EXPECT_EQ(store().HasKey(Info(c.car).UnlockKey()), before);
        }
    }
    EXPECT_FALSE(store().HasKey("RED"));
    EXPECT_EQ(store().GetInt("BLUE"), 1);
    EXPECT_EQ(store().GetInt("TAXI"), 1);
    // The copy was made before the purchase but shares the key TAXI, so it sees the record.
    EXPECT_TRUE(copy.GetComponent<CharacterInfo>()->IsUnlocked());

    // A record other than 1 reads as locked.
    store().SetInt("VAN", 2);
    EXPECT_FALSE(Info(3).IsUnlocked());
}

TEST_F(CarCatalogue, SelectionPersistsAndIsClampedToTheCatalogue) {
    holder.characters->SetSelectedIndex(3);
    // The holder and cars are built anew, so the 3 can only come from the store.
    Restart();
    Build();
    EXPECT_EQ(holder.characters->SelectedIndex(), 3);

    struct Case {
        int stored, read;
    };
    // Six cars make 5 the last valid index: 6 and 99 read as 5, -2 as 0.
    for (Case c : {Case{5, 5}, Case{6, 5}, Case{99, 5}, Case{-2, 0}}) {
        store().SetInt(CharacterManager::Selected_Character_Key, c.stored);
        EXPECT_EQ(holder.characters->SelectedIndex(), c.read) << "stored " << c.stored;
    }
    // With no cars the result is still 0, which is then no valid position.
    holder.characters->characters.clear();
    EXPECT_EQ(holder.characters->SelectedIndex(), 0);
}

}  // namespace
}  // namespace lr
