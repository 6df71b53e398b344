// Checks the guide as a screen reader reads it: a frame that reads each page as it is shown,
// page buttons that answer Enter, and a track bar that says what it changes.
#include <QAccessible>

#include "GuideWindowFixture.h"
#include "guide/PageTable.h"
#include "testing/SpokenNotices.h"

namespace guide::testing {
namespace {

using desktop::testing::SpokenNotices;

class GuideScreenReaderTest : public GuideWindowFixture {
protected:
    void Activate() {
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents();
    }

    static QString Reading(int page) {
        // The page as the window shows it, in the language of the tests.
        QString reading = QCoreApplication::translate("GuidePages", kPages[page].title) +
                          QLatin1Char('\n') +
                          QCoreApplication::translate("GuidePages", kPages[page].body);
        // With no settings saved the side page adds how the side is heard with both ears.
        if (const char* note = kPages[page].bothEarsNote) {
            reading += QLatin1Char(' ') + QCoreApplication::translate("GuidePages", note);
        }
        return reading;
    }
};

// The guide's window is a frame named by its caption.
TEST_F(GuideScreenReaderTest, WindowIsAFrame) {
    Open();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("ズモ抹殺の手引き"));
}

// Page 0 is read once when the guide opens; every page shown after it is read once, title
// then body, along Next and back along Back.
TEST_F(GuideScreenReaderTest, EachPageIsReadWhenShown) {
    form = std::make_unique<TForm1>(tune, effects, sound, ticks);
    SpokenNotices spoken(*form);
    ASSERT_TRUE(spoken.found());
    form->show();
    Activate();
    EXPECT_EQ(spoken.take(), QStringList{Reading(0)});
    for (int page = 1; page <= 4; ++page) {
        ClickNext();
        EXPECT_EQ(spoken.take(), QStringList{Reading(page)}) << page;
    }
    for (int page = 3; page >= 0; --page) {
        Click("Button1");
        EXPECT_EQ(spoken.take(), QStringList{Reading(page)}) << page;
    }
    // Coming back to the window reads nothing again.
    QApplication::setActiveWindow(nullptr);
    Activate();
    EXPECT_EQ(spoken.take(), QStringList{});
}

// Enter (either key) on the focused Next or Back turns the page, as Space does.
TEST_F(GuideScreenReaderTest, EnterPressesTheFocusedPageButton) {
    struct EnterCase {
        const char* what;
        Qt::Key key;
        const char* button;
        int startPage;
        int endPage;
    };
    const EnterCase cases[] = {
        {"Return on Next", Qt::Key_Return, "Button2", 0, 1},
        {"keypad Enter on Next", Qt::Key_Enter, "Button2", 0, 1},
        {"Space on Next", Qt::Key_Space, "Button2", 0, 1},
        {"Return on Back", Qt::Key_Return, "Button1", 2, 1},
        {"keypad Enter on Back", Qt::Key_Enter, "Button1", 2, 1},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.what);
        OpenQuietly();
        Activate();
        ClickNext(c.startPage);
        auto& button = Child<QPushButton>(c.button);
        button.setFocus();
        ASSERT_TRUE(button.hasFocus());

        Press(c.key, Qt::NoModifier);
        Release(c.key, Qt::NoModifier);

        EXPECT_EQ(Title(), QCoreApplication::translate("GuidePages", kPages[c.endPage].title));
        form.reset();
    }
}

// The track bar is named by what it changes on each listening page; the glyph buttons keep
// their names.
TEST_F(GuideScreenReaderTest, TrackBarSaysWhatItChanges) {
    Open();
    auto name = [](QWidget& widget) {
        return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
    };
    ClickNext();
    EXPECT_EQ(name(TrackBar()), QStringLiteral("ズモの左右の位置"));
    ClickNext();
    EXPECT_EQ(name(TrackBar()), QStringLiteral("ズモとの距離"));
    Click("Button1");
    EXPECT_EQ(name(TrackBar()), QStringLiteral("ズモの左右の位置"));
    EXPECT_EQ(name(Child<QAbstractButton>("SpeedButton1")), QStringLiteral("再生"));
    EXPECT_EQ(name(Child<QAbstractButton>("SpeedButton2")), QStringLiteral("停止"));
}

}  // namespace
}  // namespace guide::testing
