// The charge practice: Ctrl alone held on page 3, judged on its release by two tick readings.
#include <cstdint>

#include "GuideWindowFixture.h"
#include "testing/X11KeyEvents.h"

namespace guide::testing {
namespace {

const QString kShotTitle = QStringLiteral("死ねズモ！");
const Calls kShot = {"Effect sinezumo.wav nowait"};

class ChargePracticeTest : public GuideWindowFixture {
protected:
    void SetUp() override {
        GuideWindowFixture::SetUp();
        OpenQuietly();
    }

    void GoToPage(int page) { ClickNext(page); }
    void PressCtrl() { Press(Qt::Key_Control, Qt::ControlModifier); }
    void ReleaseCtrl() { Release(Qt::Key_Control, Qt::NoModifier); }
};

struct Hold {
    const char* name;
    std::uint32_t start;
    std::uint32_t firstElapsed;
    std::uint32_t secondElapsed;
    bool shoots;
};

// Both bounds are open; the lower one is judged on the first reading, the upper on the second.
const Hold kHolds[] = {
    {"one second", 1000, 1000, 1000, false},
    {"exactly 2000", 1000, 2000, 2000, false},
    {"2001", 1000, 2001, 2001, true},
    {"two and a half seconds", 1000, 2500, 2500, true},
    {"3999", 1000, 3999, 3999, true},
    {"3999 then 4000", 1000, 3999, 4000, false},
    {"exactly 4000", 1000, 4000, 4000, false},
    {"five seconds", 1000, 5000, 5000, false},
    {"across the wrap of the tick count", 0xFFFFF830u, 2500, 2500, true},
};

// A Ctrl hold on page 3 shoots only within its open window, and every release sets the title.
TEST_F(ChargePracticeTest, HoldLengthsJudgedByTwoReadings) {
    GoToPage(3);
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        log.calls.clear();
        ClickNext();  // page 4 and back restores the page's own title
        Click("Button1");
        ticks.Set(hold.start);
        PressCtrl();
        ticks.Set(hold.start + hold.firstElapsed);
        ticks.Push(hold.start + hold.secondElapsed);
        ReleaseCtrl();
        EXPECT_EQ(log.calls, hold.shoots ? kShot : Calls{});
        EXPECT_EQ(Title(), kShotTitle);
    }
}

// A charge begun on page 3 is judged on page 4, whose title gives way until the page is shown
// again.
TEST_F(ChargePracticeTest, ChargeBegunOnPageThreeEndsOnPageFour) {
    GoToPage(3);
    ticks.Set(10000);
    PressCtrl();
    ClickNext();
    EXPECT_EQ(Title(), QStringLiteral("その他"));
    ticks.Set(13000);
    ReleaseCtrl();
    EXPECT_EQ(log.calls, kShot);
    EXPECT_EQ(Title(), kShotTitle);

    Click("Button1");
    ClickNext();
    EXPECT_EQ(Title(), QStringLiteral("その他"));
}

// On the other pages Ctrl starts nothing: no sound and the title stays.
TEST_F(ChargePracticeTest, OtherPagesIgnoreCtrl) {
    for (int page = 0; page <= 4; ++page) {
        if (page == 3) {
            ClickNext();
            continue;
        }
        SCOPED_TRACE("page " + std::to_string(page));
        const QString title = Title();
        ticks.Set(0);
        PressCtrl();
        ticks.Set(2500);
        ReleaseCtrl();
        EXPECT_TRUE(log.calls.empty());
        EXPECT_EQ(Title(), title);
        if (page < 4) {
            ClickNext();
        }
    }
}

struct KeyStep {
    QEvent::Type type;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    std::uint32_t tick;
};

struct KeySequence {
    const char* name;
    std::vector<KeyStep> steps;
    bool shoots;
    bool titled;  // whether the sequence ended a charge
};

constexpr auto kDown = QEvent::KeyPress;
constexpr auto kUp = QEvent::KeyRelease;
const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// How other keys, Shift and key repeat mix with a held Ctrl.
const KeySequence kSequences[] = {
    {"Ctrl pressed while Shift is held starts nothing",
     {{kDown, Qt::Key_Shift, kShift, false, 0},
      {kDown, Qt::Key_Control, kShift, false, 0},
      {kUp, Qt::Key_Control, kShift, false, 2500},
      {kUp, Qt::Key_Shift, kNone, false, 2500}},
     false,
     false},
    {"Shift added to a running charge; releasing Ctrl with Shift held judges it",
     {{kDown, Qt::Key_Control, kNone, false, 0},
      {kDown, Qt::Key_Shift, kCtrl, false, 1000},
      {kUp, Qt::Key_Control, kShift, false, 2500}},
     true,
     true},
    {"another key pressed and released under Ctrl leaves the timing running",
     {{kDown, Qt::Key_Control, kNone, false, 0},
      {kDown, Qt::Key_A, kCtrl, false, 500},
      {kUp, Qt::Key_A, kCtrl, false, 600},
      {kUp, Qt::Key_Control, kCtrl, false, 3000}},
     true,
     true},
    {"key repeat neither moves the start nor ends the charge",
     {{kDown, Qt::Key_Control, kCtrl, false, 0},
      {kUp, Qt::Key_Control, kNone, true, 1000},
      {kDown, Qt::Key_Control, kCtrl, true, 1000},
      {kUp, Qt::Key_Control, kNone, false, 4100}},
     false,
     true},
};

// Ctrl counts only when it is the one modifier, at the key-down and at the key-up alike.
TEST_F(ChargePracticeTest, CtrlWithOtherKeys) {
    GoToPage(3);
    const QString pageTitle = Title();
    for (const KeySequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        log.calls.clear();
        Click("Button1");
        ClickNext();
        for (const KeyStep& step : sequence.steps) {
            ticks.Set(step.tick);
            SendKey(step.type, step.key, step.modifiers, step.autoRepeat);
        }
        EXPECT_EQ(log.calls, sequence.shoots ? kShot : Calls{});
        EXPECT_EQ(Title(), sequence.titled ? kShotTitle : pageTitle);
    }
}

// Both Ctrl keys held on page 3: letting go of one leaves Ctrl alone held, so the timing goes
// on until the other one is let go, as X11 delivers the events.
TEST_F(ChargePracticeTest, OneOfTwoCtrlKeysReleasedKeepsTheTimingGoing) {
    using desktop::test::kControlL;
    using desktop::test::kControlR;
    GoToPage(3);
    const QString pageTitle = Title();
    const struct {
        QEvent::Type type;
        desktop::test::X11Key key;
        Qt::KeyboardModifiers before;
        std::uint32_t tick;
    } steps[] = {
        {QEvent::KeyPress, kControlL, Qt::NoModifier, 1000},
        {QEvent::KeyPress, kControlR, Qt::ControlModifier, 1100},
        {QEvent::KeyRelease, kControlL, Qt::ControlModifier, 1500},
        {QEvent::KeyRelease, kControlR, Qt::ControlModifier, 3500},
    };
    for (const auto& step : steps) {
        ticks.Set(step.tick);
        QKeyEvent event = desktop::test::X11KeyEvent(step.type, step.key, step.before);
        QCoreApplication::sendEvent(form->windowHandle(), &event);
        if (step.type == QEvent::KeyRelease && step.key.keycode == kControlL.keycode) {
            EXPECT_EQ(Title(), pageTitle) << "the first release ends nothing";
        }
    }
    EXPECT_EQ(log.calls, kShot);
    EXPECT_EQ(Title(), kShotTitle);
}

}  // namespace
}  // namespace guide::testing
