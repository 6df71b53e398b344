// Tests of the key handlers: key map, immediate and charged shots, and the order of their calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordingOutputs.h"
#include "ScriptedSources.h"
#include "rules/KeyHandling.h"

namespace rules {
namespace {

using testing::CallList;
using testing::Concat;
using testing::Coords;
using testing::CuesAt;
using testing::Effect;
using testing::Message;
using testing::OutputCall;
using testing::RecordingOutputs;
using testing::ScriptedRandom;
using testing::ScriptedTicks;
using testing::ShotRefused;

// Virtual-key codes of the modifier keys themselves and of a key outside the map.
constexpr KeyCode kCtrlKey = 17;
constexpr KeyCode kShiftKey = 16;
constexpr KeyCode kLetterA = 65;

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.Ctrl = true};
constexpr Modifiers kShift{.Shift = true};
constexpr Modifiers kAlt{.Alt = true};
constexpr Modifiers kShiftCtrl{.Shift = true, .Ctrl = true};
constexpr Modifiers kCtrlAlt{.Ctrl = true, .Alt = true};

const std::string kMissMessage = "死ねズモ";

std::vector<OutputCall> Miss() {
    return {Message(kMissMessage), Effect("sinezumo.wav", false)};
}

// Everything the key handling acts on, wired together afresh for each case.
struct Game {
    explicit Game(Position start, bool showCoordinates = false, bool chargeRequired = false) {
        options.ShowCoordinates = showCoordinates;
        options.ChargeRequired = chargeRequired;
        grid.setPosition(start);
    }

    RecordingOutputs outputs;
    GameOptions options;
    ScriptedRandom random;
    ScriptedTicks ticks;
    TargetGrid grid{outputs, options, random};
    KeyHandling keys{grid, outputs, options, ticks};
};

struct KeyMapCase {
    KeyCode key;
    Position to;  // from (2, 1)
};

// Every key of the map does its move whatever modifiers are held; other keys move nothing.
TEST(KeyMapTest, KeysMoveWhateverTheModifiers) {
    const Position start{2, 1};
    const std::vector<KeyMapCase> cases = {
        {keys::kLeft, {7, 2}},    {keys::kNumpad4, {7, 2}}, {keys::kUp, {2, 2}},
        {keys::kNumpad8, {2, 2}}, {keys::kRight, {1, 6}},   {keys::kNumpad6, {1, 6}},
        {keys::kDown, start},     {keys::kNumpad2, start},  {kLetterA, start},
        {kCtrlKey, start},
    };
    const std::vector<Modifiers> modifierSets = {kNone, kShift, kCtrl, kAlt, kShiftCtrl, kCtrlAlt};
    for (const KeyMapCase& keyCase : cases) {
        for (const Modifiers& modifiers : modifierSets) {
            SCOPED_TRACE(::testing::Message()
                         << "key " << keyCase.key << " shift " << modifiers.Shift << " ctrl "
                         << modifiers.Ctrl << " alt " << modifiers.Alt);
            Game game(start);
            game.ticks.Push(0);  // read only when Ctrl alone starts a charge
            game.keys.FormKeyDown(keyCase.key, modifiers);
            EXPECT_EQ(game.grid.position(), keyCase.to);
            const bool moved = !(keyCase.to == start);
            EXPECT_EQ(game.outputs.calls,
                      Concat({{Message("")}, moved ? CuesAt(keyCase.to) : CallList{}}));
            EXPECT_EQ(game.keys.charge().Charging(), modifiers.IsCtrlOnly());
            EXPECT_EQ(game.ticks.reads, modifiers.IsCtrlOnly() ? 1 : 0);
        }
    }
}

struct KeyDownCase {
    const char* name;
    KeyCode key;
    Position start;
    bool chargeRequired;
    std::vector<OutputCall> calls;
};

// A key-down clears the message, acts, shows the coordinates and runs the catch test, in that
// order, whether the key moved, shot, was refused or did nothing.
TEST(KeyDownTest, CallsInOrder) {
    const auto win = testing::WinSequence();
    const auto loss = testing::LossSequence();
    const std::vector<KeyDownCase> cases = {
        {"step onto the player",
         keys::kUp,
         {4, 3},
         false,
         Concat({{Message(""), testing::Balance(0), Coords("X = 0", "Y = 0")}, loss})},
        {"miss",
         keys::kSpace,
         {0, 0},
         false,
         Concat({{Message("")}, Miss(), {Coords("X = -4", "Y = -4")}})},
        {"hit",
         keys::kNumpad5,
         {4, 3},
         false,
         Concat({{Message("")}, win, {Coords("X = 0", "Y = -1")}})},
        {"shot refused",
         keys::kSpace,
         {4, 3},
         true,
         {Message(""), ShotRefused(), Coords("X = 0", "Y = -1")}},
        {"keypad shot refused",
         keys::kNumpad5,
         {0, 0},
         true,
         {Message(""), ShotRefused(), Coords("X = -4", "Y = -4")}},
        {"miss on the player's cell, then the loss",
         keys::kSpace,
         {4, 4},
         false,
         Concat({{Message("")}, Miss(), {Coords("X = 0", "Y = 0")}, loss})},
        {"refused shot on the player's cell",
         keys::kSpace,
         {4, 4},
         true,
         Concat({{Message(""), ShotRefused(), Coords("X = 0", "Y = 0")}, loss})},
        {"turn on the player's cell",
         keys::kLeft,
         {4, 4},
         false,
         Concat({{Message(""), testing::Balance(0), Coords("X = 0", "Y = 0")}, loss})},
        {"no step back", keys::kDown, {4, 5}, false, {Message(""), Coords("X = 0", "Y = 1")}},
    };
    for (const KeyDownCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        Game game(keyCase.start, true, keyCase.chargeRequired);
        game.keys.FormKeyDown(keyCase.key, kNone);
        EXPECT_EQ(game.outputs.calls, keyCase.calls);
    }
}

// After a win the target stays straight ahead, so a second shot wins again.
TEST(KeyDownTest, ShotAfterWinHitsAgain) {
    Game game({4, 3});
    game.keys.FormKeyDown(keys::kSpace, kNone);
    game.keys.FormKeyDown(keys::kSpace, kNone);
    const CallList win = testing::WinSequence();
    EXPECT_EQ(game.outputs.calls, Concat({{Message("")}, win, {Message("")}, win}));
}

struct ReleaseCase {
    const char* name;
    Position at;
    std::vector<std::uint32_t> readings;  // start, then the key-up's readings
    std::vector<OutputCall> calls;        // made by the key-up
};

// Releasing Ctrl fires when the charge lasted over 2000 ms and under 4000 ms, with no
// coordinates and no catch test afterwards, even with the immediate shot refused; outside that
// window the charge required is told refused.
TEST(ChargedShotTest, ReleaseFiresInsideTheWindow) {
    const std::vector<ReleaseCase> cases = {
        {"2000 ms", {0, 0}, {500, 2500}, {ShotRefused()}},
        {"2001 ms, miss", {0, 0}, {500, 2501, 2501}, Miss()},
        {"3999 then 4000 ms", {4, 3}, {500, 4499, 4500}, {ShotRefused()}},
        {"4000 ms", {4, 3}, {500, 4500, 4500}, {ShotRefused()}},
        {"hit", {4, 3}, {500, 3000, 3000}, testing::WinSequence()},
        {"miss on the player's cell: no loss", {4, 4}, {500, 3000, 3000}, Miss()},
        // Begun 2048 ms before the count wraps, released 2560 ms later.
        {"across the wrap",
         {4, 3},
         {0xFFFFF800u, 0x00000200u, 0x00000300u},
         testing::WinSequence()},
    };
    for (const ReleaseCase& release : cases) {
        SCOPED_TRACE(release.name);
        Game game(release.at, true, true);
        for (std::uint32_t reading : release.readings) {
            game.ticks.Push(reading);
        }
        game.keys.FormKeyDown(kCtrlKey, kCtrl);
        game.outputs.calls.clear();
        game.keys.FormKeyUp(kCtrlKey, kNone);
        EXPECT_EQ(game.outputs.calls, release.calls);
        EXPECT_FALSE(game.keys.charge().Charging());
        EXPECT_EQ(game.ticks.Left(), 0u);
    }
}

// Without the charge required, a Ctrl let go too early or too late is no shot attempt: nothing
// is told.
TEST(ChargedShotTest, StrayCtrlWithoutTheOptionTellsNothing) {
    for (const std::vector<std::uint32_t>& readings :
         {std::vector<std::uint32_t>{500, 1000}, {500, 6000, 6000}}) {
        Game game({0, 0}, true, false);
        for (std::uint32_t reading : readings) {
            game.ticks.Push(reading);
        }
        game.keys.FormKeyDown(kCtrlKey, kCtrl);
        game.outputs.calls.clear();
        game.keys.FormKeyUp(kCtrlKey, kNone);
        EXPECT_EQ(game.outputs.calls, CallList{});
    }
}

// Held Ctrl repeats keep the first start; releasing another key with Ctrl alone held leaves the
// charge running; Left with Ctrl held still turns.
TEST(ChargedShotTest, RepeatsAndOtherKeysKeepTheCharge) {
    Game game({0, 0}, true);
    game.ticks.Push(1000);
    game.keys.FormKeyDown(kCtrlKey, kCtrl);
    game.keys.FormKeyDown(kCtrlKey, kCtrl);
    game.keys.FormKeyDown(keys::kLeft, kCtrl);
    game.keys.FormKeyUp(keys::kLeft, kCtrl);
    EXPECT_TRUE(game.keys.charge().Charging());
    EXPECT_EQ(game.keys.charge().ChargeStart(), 1000u);
    EXPECT_EQ(game.ticks.reads, 1);
    EXPECT_EQ(game.grid.position(), (Position{8, 0}));
    const std::vector<OutputCall> repeat = {Message(""), Coords("X = -4", "Y = -4")};
    EXPECT_EQ(game.outputs.calls,
              Concat({repeat, repeat, {Message("")}, CuesAt({8, 0}), {Coords("X = 4", "Y = -4")}}));
}

// Shift held before Ctrl starts no charge; Ctrl before Shift does, and a release with both
// held ends and judges it.
TEST(ChargedShotTest, ShiftDecidesByOrder) {
    Game shiftFirst({0, 0});
    shiftFirst.keys.FormKeyDown(kShiftKey, kShift);
    shiftFirst.keys.FormKeyDown(kCtrlKey, kShiftCtrl);
    EXPECT_FALSE(shiftFirst.keys.charge().Charging());
    EXPECT_EQ(shiftFirst.ticks.reads, 0);

    Game ctrlFirst({0, 0});
    for (std::uint32_t reading : {0u, 2500u, 2500u}) {
        ctrlFirst.ticks.Push(reading);
    }
    ctrlFirst.keys.FormKeyDown(kCtrlKey, kCtrl);
    ctrlFirst.keys.FormKeyDown(kShiftKey, kShiftCtrl);
    ctrlFirst.outputs.calls.clear();
    ctrlFirst.keys.FormKeyUp(kLetterA, kShiftCtrl);
    EXPECT_FALSE(ctrlFirst.keys.charge().Charging());
    EXPECT_EQ(ctrlFirst.outputs.calls, Miss());
}

// Space with Ctrl held shoots at once and keeps the charge, whose release may shoot again.
TEST(ChargedShotTest, ImmediateShotDuringCharge) {
    Game game({0, 0});
    for (std::uint32_t reading : {0u, 3000u, 3000u}) {
        game.ticks.Push(reading);
    }
    game.keys.FormKeyDown(kCtrlKey, kCtrl);
    game.keys.FormKeyDown(keys::kSpace, kCtrl);
    EXPECT_TRUE(game.keys.charge().Charging());
    game.keys.FormKeyUp(keys::kSpace, kCtrl);
    game.keys.FormKeyUp(kCtrlKey, kNone);
    EXPECT_EQ(game.outputs.calls, Concat({{Message(""), Message("")}, Miss(), Miss()}));
}

// A key-up with no charge running reads no tick and does nothing.
TEST(ChargedShotTest, ReleaseWithoutChargeDoesNothing) {
    Game game({4, 3});
    game.keys.FormKeyUp(kCtrlKey, kNone);
    game.keys.FormKeyUp(keys::kSpace, kShift);
    EXPECT_TRUE(game.outputs.calls.empty());
    EXPECT_EQ(game.ticks.reads, 0);
}

}  // namespace
}  // namespace rules
