// Checks that the guide's five English pages together teach the whole game to a player who
// cannot see: each page says what it must (a few key words each), the sliders' names say what
// moving them does, and every text reads well aloud with its minuses spoken.
#include "GuideWindowFixture.h"
#include "testing/EnglishSpeech.h"
#include "testing/LocaleTexts.h"
#include "testing/SpokenNotices.h"

namespace guide::testing {
namespace {

using desktop::testing::AccessibleTexts;
using desktop::testing::MinusesSpoken;
using desktop::testing::MinusesWritten;
using desktop::testing::ScopedLocale;
using desktop::testing::SpeechFaults;
using desktop::testing::SpokenNotices;

struct PageWords {
    std::vector<const char*> words;          // each in the page's title or body
    std::vector<const char*> trackBarWords;  // each in the slider's name; none where it is hidden
};

const PageWords kPages[] = {
    // Starting, the detector, the keys and the wrap, and how the buttons are reached.
    {{"F5", "start", "after a win or a loss", "tune", "detector", "Left", "Right", "quarter turn",
      "Up", "forward", "wraps", "behind", "in front", "Space shoots", "Tab"},
     {}},
    // The side: the ear on Zumo's side, and what a centred tune leaves open.
    {{"toward the ear on Zumo's side", "centred", "straight ahead", "straight behind", "Tab",
      "side slider", "Left and Right arrows"},
     {"Side slider", "left or right"}},
    // The distance: nearer is faster, fastest one step away.
    {{"nearer", "faster", "fastest", "one step away", "Tab", "distance slider", "Right arrow"},
     {"Distance slider", "nearer", "further"}},
    // The charged shot: the option, the timing, and how to tell it worked.
    {{"Charged Shot", "Options menu", "hold", "Ctrl", "two seconds", "four", "let go", "Try it",
      "shout", "worked", "Take that, Zumo", "No shot"},
     {}},
    // Winning, losing, the coordinates and their signs, the status bar, and the end.
    {{"wins only when", "cell straight ahead", "step onto Zumo", "Zumo reaches you", "lose",
      "Show Coordinates", "status bar", "minus X is to your left", "minus Y ahead", "no minus",
      "right and behind", "Orca", "last page"},
     {}},
};

class GuideEnglishPagesTest : public GuideWindowFixture {};

// Page by page, under English: the key words, the slider's name, and every text a screen
// reader could say, each read well and with its minuses spoken.
TEST_F(GuideEnglishPagesTest, TeachTheWholeGame) {
    ScopedLocale english("en_US.UTF-8");
    Open();
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QString text = Title() + QStringLiteral(" ") + Child<QLabel>("Label2").text();
        for (const char* word : kPages[page].words) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(word)))
                << word << " in: " << text.toStdString();
        }
        EXPECT_EQ(TrackBar().isVisible(), !kPages[page].trackBarWords.empty());
        for (const char* word : kPages[page].trackBarWords) {
            EXPECT_TRUE(TrackBar().accessibleName().contains(QString::fromUtf8(word)))
                << word << " in: " << TrackBar().accessibleName().toStdString();
        }
        for (const QString& spoken : AccessibleTexts(*form)) {
            EXPECT_EQ(SpeechFaults(spoken), QStringList()) << spoken.toStdString();
            EXPECT_GE(MinusesSpoken(spoken), MinusesWritten(spoken)) << spoken.toStdString();
        }
        if (page < 4) {
            ClickNext();
        }
    }
}

// Under English the practice says in words which it was, a shot or none, and the player hears
// it; under Japanese the title is the shout either way and nothing is read, as it was made.
TEST_F(GuideEnglishPagesTest, PracticeTellsWhetherTheShotWorked) {
    for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        const bool english = QByteArray(locale).startsWith("en");
        ScopedLocale scoped(locale);
        Open();
        SpokenNotices spoken(*form);
        ClickNext(3);
        for (const std::uint32_t held : {2500u, 1000u}) {
            SCOPED_TRACE(held);
            spoken.take();
            ticks.Set(1000);
            Press(Qt::Key_Control, Qt::ControlModifier);
            ticks.Set(1000 + held);
            Release(Qt::Key_Control, Qt::NoModifier);
            const bool fired = held == 2500u;
            if (english) {
                EXPECT_EQ(Title().startsWith(QStringLiteral("No shot")), !fired)
                    << Title().toStdString();
                EXPECT_EQ(spoken.take(), QStringList{Title()});
                EXPECT_LE(Child<QLabel>("Label1").geometry().right(),
                          Child<QLabel>("Label2").geometry().left());
            } else {
                EXPECT_EQ(Title(), QStringLiteral("死ねズモ！"));
                EXPECT_EQ(spoken.take(), QStringList{});
            }
        }
        form.reset();
    }
}

}  // namespace
}  // namespace guide::testing
