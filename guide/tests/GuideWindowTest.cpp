// The guide window's layout, its pages along Next and Back, the listening demos and play/stop.
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "GuideWindowFixture.h"

namespace guide::testing {
namespace {

struct PageView {
    const char* title;
    const char* body;
    bool backVisible;
    bool nextVisible;
    bool trackBarVisible;
    int trackBarMaximum;  // checked only where the bar is visible
    int trackBarPosition;
};

const PageView kPageViews[] = {
    {"基本操作。矢印を押してください。",
     "今回ズモが逃げ込んだのは視覚が役に立たない世界。頼りになるのはエゴイスト除去委員会備品ズモ探知機だけ。音によってズモの位置を判断し、ズモを抹殺するゲームです。前進は上で左右は回転、スペースで攻撃。",
     false, true, false, 0, 0},
    {"ズモの位置による聞こえ方", "左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。",
     true, true, true, 8, 4},
    {"ズモとの距離による音の聞こえ方",
     "左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。右に行けば行くほど接近しているということです。",
     true, true, true, 7, 2},
    {"弾はちゃんと撃てるかな？",
     "オプションでチャージが必要に設定した場合、攻撃はコントロールキーで行います。コントロールキーを二秒以上四秒以下押し続けた後にキーを離すと攻撃できます。試しにやってみて下さい。「死ねズモ！」と叫べば打てたということです。",
     true, true, false, 0, 0},
    {"その他",
     "後は簡単。ズモを正面にとらえて攻撃すれば勝ち。ズモに捕まったら負けです。左下の表示はズモの相対位置。参考にして下さい。",
     true, false, false, 0, 0},
};

class GuideWindowTest : public GuideWindowFixture {
protected:
    void ExpectPage(int index) {
        SCOPED_TRACE("page " + std::to_string(index));
        const PageView& view = kPageViews[index];
        EXPECT_EQ(Title(), QString::fromUtf8(view.title));
        EXPECT_EQ(Child<QLabel>("Label2").text(), QString::fromUtf8(view.body));
        EXPECT_EQ(Child<QPushButton>("Button1").isVisible(), view.backVisible);
        EXPECT_EQ(Child<QPushButton>("Button2").isVisible(), view.nextVisible);
        EXPECT_EQ(TrackBar().isVisible(), view.trackBarVisible);
        if (view.trackBarVisible) {
            EXPECT_EQ(TrackBar().minimum(), 0);
            EXPECT_EQ(TrackBar().maximum(), view.trackBarMaximum);
            EXPECT_EQ(TrackBar().value(), view.trackBarPosition);
        }
        // Paging never touches the glyph buttons, the media area or the labels' visibility.
        for (const char* name :
             {"SpeedButton1", "SpeedButton2", "ActiveMovie1", "Label1", "Label2"}) {
            EXPECT_TRUE(Child<QWidget>(name).isVisible()) << name;
        }
    }

    // Moves the thumb as a user would, one action at a time.
    void Move(QAbstractSlider::SliderAction action) { TrackBar().triggerAction(action); }
};

// Every control sits at its designed place and size, and the window keeps its designed client area.
TEST_F(GuideWindowTest, ControlsSitWhereDesigned) {
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ズモ抹殺の手引き"));
    EXPECT_EQ(form->size(), QSize(424, 198));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    const struct {
        const char* name;
        QRect geometry;
    } placed[] = {
        {"SpeedButton1", {120, 130, 25, 25}}, {"SpeedButton2", {145, 130, 25, 25}},
        {"TB1", {30, 65, 150, 41}},           {"ActiveMovie1", {0, 0, 53, 35}},
        {"Button1", {235, 165, 61, 25}},      {"Button2", {305, 165, 61, 25}},
    };
    for (const auto& control : placed) {
        EXPECT_EQ(Child<QWidget>(control.name).geometry(), control.geometry) << control.name;
    }
    // Auto-size keeps the labels' left and top edges; the body keeps its width.
    EXPECT_EQ(Child<QLabel>("Label1").pos(), QPoint(30, 40));
    EXPECT_EQ(Child<QLabel>("Label2").geometry().topLeft(), QPoint(200, 10));
    EXPECT_EQ(Child<QLabel>("Label2").width(), 211);
    EXPECT_TRUE(Child<QLabel>("Label2").wordWrap());

    // Resizing the window moves nothing.
    form->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(TrackBar().geometry(), QRect(30, 65, 150, 41));

    EXPECT_EQ(TrackBar().tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(TrackBar().tickInterval(), 1);
    EXPECT_EQ(TrackBar().singleStep(), 1);
    EXPECT_EQ(TrackBar().pageStep(), 2);
    for (const char* name : {"SpeedButton1", "SpeedButton2", "ActiveMovie1"}) {
        EXPECT_EQ(Child<QWidget>(name).focusPolicy(), Qt::NoFocus) << name;
    }
    for (const char* name : {"Button1", "Button2"}) {
        EXPECT_FALSE(Child<QPushButton>(name).autoDefault()) << name;
        EXPECT_FALSE(Child<QPushButton>(name).isDefault()) << name;
    }
    EXPECT_EQ(Child<QPushButton>("Button1").text(), QStringLiteral("戻る"));
    EXPECT_EQ(Child<QPushButton>("Button2").text(), QStringLiteral("次に"));
}

// Next steps through pages 0..4 and Back returns through 4..0, each showing its table entry.
TEST_F(GuideWindowTest, PagesAlongNextAndBack) {
    Open();
    ExpectPage(0);
    for (int page = 1; page <= 4; ++page) {
        ClickNext();
        ExpectPage(page);
    }
    for (int page = 3; page >= 0; --page) {
        Click("Button1");
        ExpectPage(page);
    }
}

// Coming back to a demo page puts the thumb at that page's start, whatever the user left.
TEST_F(GuideWindowTest, DemoPagesResetTheThumb) {
    OpenQuietly();
    ClickNext();
    Move(QAbstractSlider::SliderToMinimum);
    ClickNext();
    Click("Button1");
    EXPECT_EQ(TrackBar().value(), 4);

    Move(QAbstractSlider::SliderToMaximum);
    ClickNext();
    EXPECT_EQ(TrackBar().maximum(), 7);
    EXPECT_EQ(TrackBar().value(), 2);
}

// Each thumb position on page 1 sets the balance of pan level p + 1, and nothing else.
TEST_F(GuideWindowTest, PageOneBalanceForEveryPosition) {
    OpenQuietly();
    ClickNext();
    Move(QAbstractSlider::SliderToMinimum);
    for (int step = 0; step < 8; ++step) {
        Move(QAbstractSlider::SliderSingleStepAdd);
    }
    const Calls expected = {"Balance -10000", "Balance -5000", "Balance -1000",
                            "Balance -500",   "Balance 0",     "Balance 500",
                            "Balance 1000",   "Balance 5000",  "Balance 10000"};
    EXPECT_EQ(log.calls, expected);
}

// Each thumb position on page 2 sets the rate of distance 8 - p, and nothing else.
TEST_F(GuideWindowTest, PageTwoRateForEveryPosition) {
    OpenQuietly();
    ClickNext(2);
    Move(QAbstractSlider::SliderToMinimum);
    for (int step = 0; step < 7; ++step) {
        Move(QAbstractSlider::SliderSingleStepAdd);
    }
    const Calls expected = {"Rate 0.7", "Rate 0.9", "Rate 1",   "Rate 1.2",
                            "Rate 2.4", "Rate 3.6", "Rate 4.8", "Rate 6"};
    EXPECT_EQ(log.calls, expected);
}

// With the bar focused, arrow keys step by 1 and page keys by 2, each applying its cue.
TEST_F(GuideWindowTest, KeysOnTheFocusedBarApplyCues) {
    OpenQuietly();
    ClickNext();
    TrackBar().setFocus();
    const struct {
        Qt::Key key;
        int position;
        const char* call;
    } steps[] = {
        {Qt::Key_Left, 3, "Balance -500"},   {Qt::Key_PageUp, 5, "Balance 500"},
        {Qt::Key_Right, 6, "Balance 1000"},  {Qt::Key_PageDown, 4, "Balance 0"},
        {Qt::Key_Home, 0, "Balance -10000"},
    };
    for (const auto& step : steps) {
        log.calls.clear();
        Press(step.key, Qt::NoModifier);
        Release(step.key, Qt::NoModifier);
        EXPECT_EQ(TrackBar().value(), step.position);
        EXPECT_EQ(log.calls, Calls{step.call});
    }
}

// Showing pages applies no cue: a balance chosen on page 1 and a rate chosen on page 2 are the
// only calls, however the user pages around them.
TEST_F(GuideWindowTest, ShowingAPageAppliesNoCue) {
    OpenQuietly();
    ClickNext();
    Move(QAbstractSlider::SliderToMinimum);
    ClickNext();
    EXPECT_EQ(log.calls, Calls{"Balance -10000"});
    Move(QAbstractSlider::SliderToMaximum);
    Click("Button1");
    ClickNext(3);
    Click("Button1");
    Click("Button1");
    const Calls expected = {"Balance -10000", "Rate 6"};
    EXPECT_EQ(log.calls, expected);
}

// The tune starts when the window opens; play sends Stop then Run, stop sends Stop alone, and
// the media area shows which state the tune is in, to the eye and to a screen reader.
TEST_F(GuideWindowTest, PlayAndStopButtons) {
    Open();
    EXPECT_EQ(log.calls, Calls{"Run"});
    auto& indicator = Child<TuneIndicator>("ActiveMovie1");
    EXPECT_TRUE(indicator.Playing());
    EXPECT_EQ(indicator.accessibleName(), QStringLiteral("演奏中"));
    EXPECT_EQ(Child<QWidget>("SpeedButton1").accessibleName(), QStringLiteral("再生"));
    EXPECT_EQ(Child<QWidget>("SpeedButton2").accessibleName(), QStringLiteral("停止"));

    Click("SpeedButton2");
    EXPECT_FALSE(indicator.Playing());
    EXPECT_EQ(indicator.accessibleName(), QStringLiteral("停止中"));
    Click("SpeedButton1");
    EXPECT_TRUE(indicator.Playing());
    const Calls expected = {"Run", "Stop", "Stop", "Run"};
    EXPECT_EQ(log.calls, expected);
}

// A player that rejects a call shows the error box with the program's title and ends the event:
// a rejected Run at start-up, a rejected Stop on the play button (no Run follows).
TEST_F(GuideWindowTest, RejectedCallsShowTheErrorBox) {
    log.RejectNext("Run", "back.mid cannot be played");
    Open();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, QStringLiteral("test"));
    EXPECT_EQ(errors[0].text, QStringLiteral("back.mid cannot be played"));
    EXPECT_FALSE(Child<TuneIndicator>("ActiveMovie1").Playing());
    EXPECT_TRUE(log.calls.empty());

    log.RejectNext("Stop", "no player");
    Click("SpeedButton1");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].text, QStringLiteral("no player"));
    EXPECT_TRUE(log.calls.empty());
    // The window runs on: the next click plays.
    Click("SpeedButton1");
    EXPECT_EQ(log.calls, (Calls{"Stop", "Run"}));
}

struct SavedSoundCase {
    const char* settings;  // the game's [Option] section
    std::vector<std::string> heard;
    const char* note;  // under the side page's own text
};

// The guide plays as the game was left: its volume and listening choice, read at start (an
// unknown code is the game's default). The side page keeps its own text and says under it how
// the side is heard in that mode; no other page has a note.
TEST_F(GuideWindowTest, OpensWithTheGamesSavedSoundChoices) {
    const char* bothEars =
        "いまは左右の音のかたよりで向きが分かります。片耳やスピーカー一つで聞くときは、ゲームのオプションの「聞き方」で「片耳」を選んで下さい。";
    const char* oneEar =
        "いまは「片耳」です。両耳に同じ音が聞こえ、音の高さで向きが分かります。ズモが左なら低く、右なら高く、正面か真後ろなら元の高さです。";
    const SavedSoundCase cases[] = {
        {"", {"OneEar 0", "Volume 0"}, bothEars},
        {"[Option]\nEAR=1\nSOUND=3\n", {"OneEar 1", "Volume -1200"}, oneEar},
        {"[Option]\nEAR=0\nSOUND=2\n", {"OneEar 0", "Volume -600"}, bothEars},
        {"[Option]\nEAR=2\nSOUND=9\n", {"OneEar 0", "Volume 0"}, bothEars},
    };
    for (const SavedSoundCase& c : cases) {
        SCOPED_TRACE(c.settings);
        SaveGameSettings(c.settings);
        soundLog.calls.clear();
        Open();
        EXPECT_EQ(soundLog.calls, c.heard);
        const QLabel& note = Child<QLabel>("Label3");
        EXPECT_FALSE(note.isVisible());
        ClickNext();
        ExpectPage(1);
        EXPECT_TRUE(note.isVisible());
        EXPECT_EQ(note.text(), QString::fromUtf8(c.note));
        const QLabel& body = Child<QLabel>("Label2");
        EXPECT_GT(note.y(), body.geometry().bottom()) << "the note is under the body";
        EXPECT_LT(note.geometry().bottom(), Child<QWidget>("Button2").y())
            << "the note stays above the buttons";
        ClickNext();
        EXPECT_FALSE(note.isVisible());
        form.reset();
    }
}

}  // namespace
}  // namespace guide::testing
