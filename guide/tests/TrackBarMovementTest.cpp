// Every movement the user makes on the track bar sets the cue of the thumb's position, even when
// the thumb does not move; showing a page sets none.
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "GuideWindowFixture.h"

namespace guide::testing {
namespace {

class TrackBarMovementTest : public GuideWindowFixture {
protected:
    void SetUp() override {
        GuideWindowFixture::SetUp();
        OpenQuietly();
        ClickNext();  // page 1: balance, thumb at 4
        log.calls.clear();
    }

    // The centre of the thumb where the style draws it now.
    QPoint Thumb() {
        QSlider& bar = TrackBar();
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.tickPosition = bar.tickPosition();
        option.tickInterval = bar.tickInterval();
        option.subControls = QStyle::SC_All;
        return bar.style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar)
            .center();
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QSlider& bar = TrackBar();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, bar.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
    }

    void Wheel(int notches) {
        QSlider& bar = TrackBar();
        const QPoint at = Thumb();
        QWheelEvent event(at, bar.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&bar, &event);
    }

    void Key(Qt::Key key) {
        TrackBar().setFocus();
        Press(key, Qt::NoModifier);
        Release(key, Qt::NoModifier);
    }
};

// The walk: fully left, to page 2 and back (the thumb shows 4, the tune stays left),
// then a click on the thumb without dragging puts the tune where the thumb shows.
TEST_F(TrackBarMovementTest, ClickOnTheThumbSetsItsPositionAgain) {
    Key(Qt::Key_Home);
    ClickNext();
    Click("Button1");
    ASSERT_EQ(TrackBar().value(), 4);
    EXPECT_EQ(log.calls, Calls{"Balance -10000"});

    log.calls.clear();
    const QPoint thumb = Thumb();
    Mouse(QEvent::MouseButtonPress, thumb, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, thumb, Qt::NoButton);
    EXPECT_EQ(TrackBar().value(), 4);
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.back(), "Balance 0");
    for (const std::string& call : log.calls) {
        EXPECT_EQ(call, "Balance 0");
    }
}

// Keys that leave the thumb where it is still set its cue: Home and Left at 0, End and Page Up
// at the end.
TEST_F(TrackBarMovementTest, KeysAtTheEndsSetTheCueAgain) {
    const struct {
        Qt::Key key;
        const char* call;
    } steps[] = {
        {Qt::Key_Home, "Balance -10000"}, {Qt::Key_Home, "Balance -10000"},
        {Qt::Key_Left, "Balance -10000"}, {Qt::Key_End, "Balance 10000"},
        {Qt::Key_End, "Balance 10000"},   {Qt::Key_PageUp, "Balance 10000"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.call);
        log.calls.clear();
        Key(step.key);
        EXPECT_EQ(log.calls, Calls{step.call});
    }
}

// A drag sets the cue of each position the thumb passes and, when the thumb is let go, that of
// the position it was left at.
TEST_F(TrackBarMovementTest, DragSetsEachPositionAndTheOneLetGo) {
    QSlider& bar = TrackBar();
    const QPoint start = Thumb();
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Far past the left end: the thumb stops at 0.
    for (int x = start.x(); x >= 0; x -= 4) {
        Mouse(QEvent::MouseMove, QPoint(x, start.y()), Qt::LeftButton);
    }
    EXPECT_EQ(bar.sliderPosition(), 0);
    const std::size_t whileDragging = log.calls.size();
    ASSERT_GE(whileDragging, 4u);
    EXPECT_EQ(log.calls.back(), "Balance -10000");
    Mouse(QEvent::MouseButtonRelease, QPoint(0, start.y()), Qt::NoButton);
    EXPECT_EQ(bar.value(), 0);
    ASSERT_GT(log.calls.size(), whileDragging);
    EXPECT_EQ(log.calls.back(), "Balance -10000");
}

// The wheel moves the thumb (a notch is a page step) and sets the new cue; turned on at an
// end, it sets that end's cue.
TEST_F(TrackBarMovementTest, WheelSetsTheCue) {
    QSlider& bar = TrackBar();
    Wheel(1);
    EXPECT_EQ(bar.value(), 6);
    EXPECT_EQ(log.calls, Calls{"Balance 1000"});
    bar.setValue(8);  // as the program would set it: no cue
    log.calls.clear();
    Wheel(1);
    EXPECT_EQ(bar.value(), 8);
    EXPECT_EQ(log.calls, Calls{"Balance 10000"});
}

// Page 2 answers the same movements with rates; paging there and back sets nothing.
TEST_F(TrackBarMovementTest, PageTwoSetsTheRateOfTheThumbAgain) {
    ClickNext();
    Click("Button1");
    ClickNext();
    EXPECT_TRUE(log.calls.empty());
    Key(Qt::Key_End);
    Key(Qt::Key_End);
    const QPoint thumb = Thumb();
    Mouse(QEvent::MouseButtonPress, thumb, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, thumb, Qt::NoButton);
    ASSERT_GE(log.calls.size(), 3u);
    for (const std::string& call : log.calls) {
        EXPECT_EQ(call, "Rate 6");
    }
}

}  // namespace
}  // namespace guide::testing
