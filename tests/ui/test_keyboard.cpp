/*
 * Feeds heldKeysFrom a predicate in place of the real keyboard and reads the resulting HeldKeys
 * through member pointers. One test holds a single key at a time, the other only keys that should
 * count for nothing.
 */
#include <gtest/gtest.h>

#include <FL/Enumerations.H>

#include "ui/Keyboard.h"

namespace {

// Each flying key lands in its own field and in no other.
TEST(Keyboard, EachKeyCodeHoldsOneField) {
    struct Case {
        int key;
        bool HeldKeys::*field;
    };
    const Case cases[] = {{'w', &HeldKeys::forward},       {'s', &HeldKeys::back},
                          {'a', &HeldKeys::left},          {'d', &HeldKeys::right},
                          {FL_Up, &HeldKeys::up},          {FL_Down, &HeldKeys::down},
                          {FL_Left, &HeldKeys::turnLeft},  {FL_Right, &HeldKeys::turnRight},
                          {FL_Page_Up, &HeldKeys::tiltUp}, {FL_Page_Down, &HeldKeys::tiltDown}};
    for (const Case& c : cases) {
        const HeldKeys keys = heldKeysFrom([&c](int key) { return key == c.key; });
        // Comparing row addresses expects true for the held key's own row and false for the other
        // nine, so a key that sets a second field fails too.
        for (const Case& other : cases)
            EXPECT_EQ(keys.*other.field, &other == &c) << c.key << " " << other.key;
    }
}

TEST(Keyboard, OtherKeysHoldNothing) {
    // Capital 'W' is among the held keys because the lookup must ask for the lower-case code.
    const HeldKeys keys = heldKeysFrom([](int key) { return key == 'W' || key == 'q' || key == FL_Home; });
    const HeldKeys none;
    for (bool HeldKeys::*field :
         {&HeldKeys::forward, &HeldKeys::back, &HeldKeys::left, &HeldKeys::right, &HeldKeys::up,
          &HeldKeys::down, &HeldKeys::turnLeft, &HeldKeys::turnRight, &HeldKeys::tiltUp, &HeldKeys::tiltDown})
        EXPECT_EQ(keys.*field, none.*field);
}

}  // namespace
