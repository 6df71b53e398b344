// Checks the commands that run a game: start, help, the outcomes and errors from the player.
#include <QTest>
#include <algorithm>

#include "GameWindowFixture.h"

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The start command: Stop and Run, the drift interval, the re-seed, the draw, the coordinates,
// the emptied message, then balance and rate, in that order; hidden coordinates stay as shown.
TEST_F(GameWindowTest, StartCommandRunsItsStepsInOrder) {
    struct StartCase {
        const char* what;
        const char* coordinatesItem;
        QString panel1;
        QString panel2;
    };
    const StartCase cases[] = {
        {"coordinates shown", "K9", "X = -3", "Y = -2"},
        {"coordinates hidden", "K12", "", ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForm();
        Item("K7")->trigger();  // drift every 2000 ms
        Item(c.coordinatesItem)->trigger();
        form->SetMessage("from before");
        int intervalAtReseed = -1;
        QString messageAtReseed;
        random.onReseed = [&] {
            intervalAtReseed = form->Timer1().interval();
            messageAtReseed = Panel(0);
        };
        random.draws = {1, 2};
        log.calls.clear();

        Item("K2")->trigger();

        ASSERT_EQ(log.calls.size(), 5u);
        EXPECT_EQ(log.calls[0], "Stop");
        EXPECT_EQ(log.calls[1], "Run");
        EXPECT_EQ(log.calls[2], "Reseed");
        EXPECT_TRUE(StartsWith(log.calls[3], "Balance "));
        EXPECT_TRUE(StartsWith(log.calls[4], "Rate "));
        EXPECT_EQ(intervalAtReseed, 2000);
        EXPECT_EQ(messageAtReseed, "from before");
        EXPECT_EQ(form->grid().position(), (rules::Position{1, 2}));
        EXPECT_EQ(Panel(0), "");
        EXPECT_EQ(Panel(1), c.panel1);
        EXPECT_EQ(Panel(2), c.panel2);
        EXPECT_TRUE(form->Timer1().isActive());
        random.onReseed = nullptr;
        form.reset();
    }
}

// A restart during a drifting game keeps the timer's phase, as the interval is the same.
TEST_F(GameWindowTest, RestartKeepsTheDriftPhase) {
    CreateForm();
    Item("K7")->trigger();
    QTest::qWait(300);
    Item("K2")->trigger();
    EXPECT_TRUE(form->Timer1().isActive());
    EXPECT_EQ(form->Timer1().interval(), 2000);
    EXPECT_LE(form->Timer1().remainingTime(), 1800);
}

// Help stops the tune, then starts the guide; the drift goes on.
TEST_F(GameWindowTest, HelpStopsTheTuneThenStartsTheGuide) {
    CreateForm();
    Item("K8")->trigger();
    log.calls.clear();
    Item("K24")->trigger();
    EXPECT_EQ(log.calls, (Calls{"Stop", "Open zumohelp"}));
    EXPECT_EQ(form->Timer1().interval(), 1000);
    EXPECT_TRUE(form->Timer1().isActive());
}

// A shot at the cell ahead wins and a step onto the player's cell loses: each stops the tune,
// plays its sounds, shows its message and stops the drift.
TEST_F(GameWindowTest, WinAndLossShowTheirSequences) {
    struct OutcomeCase {
        const char* what;
        Qt::Key key;
        Calls sequence;
        QString message;
    };
    const OutcomeCase cases[] = {
        {"shot hits",
         Qt::Key_Space,
         {"Stop", "Effect sinezumo.wav wait", "Effect Ego.wav nowait"},
         "Congratulations! Please try again."},
        {"step onto the target",
         Qt::Key_Up,
         {"Stop", "Effect ite.wav wait"},
         "You Lose. Please try again."},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForm();
        ShowAndActivate();
        Item("K7")->trigger();
        QTest::keyClick(form.get(), Qt::Key_F5);
        ASSERT_EQ(form->Timer1().interval(), 2000);
        form->grid().setPosition({4, 3});
        log.calls.clear();

        QTest::keyClick(form.get(), c.key);

        // A step refreshes the cues first; the sequence starts where the tune is stopped.
        const auto stop = std::find(log.calls.begin(), log.calls.end(), "Stop");
        ASSERT_GE(log.calls.end() - stop, static_cast<long>(c.sequence.size()));
        EXPECT_EQ(Calls(stop, stop + c.sequence.size()), c.sequence);
        EXPECT_EQ(Panel(0), c.message);
        EXPECT_EQ(form->Timer1().interval(), 0);
        EXPECT_FALSE(form->Timer1().isActive());
        form.reset();
    }
}

// A Run the player rejects ends the start command there and shows the error box with the
// program's title; the window runs on and the next start works.
TEST_F(GameWindowTest, RejectedRunShowsTheErrorBoxAndTheProgramRunsOn) {
    CreateForm();
    ShowAndActivate();
    log.RejectNext("Run", "back.mid is not a MIDI file");

    QTest::keyClick(form.get(), Qt::Key_F5);

    EXPECT_EQ(errors, QStringList{"test|back.mid is not a MIDI file"});
    EXPECT_EQ(log.calls, Calls{"Stop"});
    EXPECT_TRUE(form->isVisible());

    log.calls.clear();
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(errors.size(), 1);
    ASSERT_EQ(log.calls.size(), 5u);
    EXPECT_EQ(log.calls[1], "Run");
}

// A movement chosen before any game starts the drift at once: the target leaves its first cell.
TEST_F(GameWindowTest, MovementChoiceDriftsWithoutAGame) {
    CreateForm();
    EXPECT_FALSE(form->Timer1().isActive());
    Item("K8")->trigger();
    EXPECT_EQ(form->Timer1().interval(), 1000);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->grid().position() != rules::Position{}; }, 2000));
    EXPECT_EQ(Panel(1).left(4), "X = ");

    Item("K6")->trigger();
    EXPECT_FALSE(form->Timer1().isActive());
}

}  // namespace
}  // namespace game::testing
