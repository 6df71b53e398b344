// Checks what the game window tells an English-speaking player who cannot see: how to start,
// which outcome a shot or a step had, coordinates whose minus a voice says; and that the
// Japanese window stays as it was made.
#include <QTest>

#include "GameWindowFixture.h"
#include "testing/EnglishSpeech.h"
#include "testing/LocaleTexts.h"

namespace game::testing {
namespace {

using desktop::testing::AccessibleTexts;
using desktop::testing::MinusesSpoken;
using desktop::testing::MinusesWritten;
using desktop::testing::ScopedLocale;
using desktop::testing::SpeechFaults;

// A key from a position, with the charged shot on or off, and what the message panel must then
// say in English (a word of it) or show in Japanese.
struct OutcomeCase {
    const char* what;
    rules::Position start;
    Qt::Key key;
    bool chargeRequired;
    const char* englishWord;
    const char* japanese;
};

const OutcomeCase kOutcomes[] = {
    {"a miss", {2, 2}, Qt::Key_Space, false, "Miss", "死ねズモ"},
    {"a hit", {4, 3}, Qt::Key_Space, false, "win", "Congratulations! Please try again."},
    {"a loss", {4, 3}, Qt::Key_Up, false, "lose", "You Lose. Please try again."},
    {"a shot refused", {2, 2}, Qt::Key_Space, true, "No shot", ""},
};

class EnglishPlayTest : public GameWindowTest {
protected:
    void Open() {
        CreateForm();
        ShowAndActivate();
    }

    // The panel's text fits the panel, and reads well when spoken.
    void ExpectHeardWhole(int panel) {
        const QString text = Panel(panel);
        EXPECT_LE(form->StBar().fontMetrics().horizontalAdvance(text) + 6,
                  form->StBar().panelGeometry(panel).width())
            << text.toStdString();
        ExpectSpokenWell({text});
    }

    // Every text reads well and espeak-ng says each of its minuses.
    static void ExpectSpokenWell(const QStringList& texts) {
        for (const QString& text : texts) {
            EXPECT_EQ(SpeechFaults(text), QStringList()) << text.toStdString();
            EXPECT_GE(MinusesSpoken(text), MinusesWritten(text)) << text.toStdString();
        }
    }
};

// Before any game the English window says how to start one, in the message panel and in its
// description; the Japanese one says nothing, as it was made.
TEST_F(EnglishPlayTest, TellsHowToStartBeforeAGame) {
    for (const char* locale : desktop::testing::kTestLocales) {
        SCOPED_TRACE(locale);
        const bool english = QByteArray(locale).startsWith("en");
        ScopedLocale scoped(locale);
        Open();
        if (english) {
            EXPECT_TRUE(Panel(0).contains(QStringLiteral("F5"))) << Panel(0).toStdString();
            EXPECT_TRUE(form->accessibleDescription().contains(QStringLiteral("F5")));
            ExpectHeardWhole(0);
            ExpectSpokenWell(AccessibleTexts(*form));
        } else {
            EXPECT_EQ(Panel(0), QString());
            EXPECT_EQ(form->accessibleDescription(), QString());
        }
        form.reset();
    }
}

// A turn that puts Zumo ahead and to the left: the English panels carry the minus sign U+2212,
// which espeak-ng says; the Japanese ones keep the ASCII hyphen-minus.
TEST_F(EnglishPlayTest, NegativeCoordinatesKeepTheirSign) {
    for (const char* locale : desktop::testing::kTestLocales) {
        SCOPED_TRACE(locale);
        const bool english = QByteArray(locale).startsWith("en");
        ScopedLocale scoped(locale);
        Open();
        QTest::keyClick(form.get(), Qt::Key_F5);
        form->grid().setPosition({2, 6});
        QTest::keyClick(form.get(), Qt::Key_Left);  // (2, 6) turns to (2, 2)
        const QString minus = english ? QStringLiteral("\u2212") : QStringLiteral("-");
        EXPECT_EQ(Panel(1), QStringLiteral("X = ") + minus + QStringLiteral("2"));
        EXPECT_EQ(Panel(2), QStringLiteral("Y = ") + minus + QStringLiteral("2"));
        if (english) {
            EXPECT_EQ(MinusesSpoken(Panel(1) + QStringLiteral(", ") + Panel(2)), 2);
            ExpectHeardWhole(1);
            ExpectHeardWhole(2);
            ExpectSpokenWell(AccessibleTexts(*form));
        }
        form.reset();
    }
}

// A miss, a hit, a loss and a shot refused for lack of charge each leave English words that say
// which it was; the Japanese window keeps its messages, and nothing for the refused shot.
TEST_F(EnglishPlayTest, EveryOutcomeIsToldByItsWords) {
    for (const char* locale : desktop::testing::kTestLocales) {
        SCOPED_TRACE(locale);
        const bool english = QByteArray(locale).startsWith("en");
        ScopedLocale scoped(locale);
        QStringList englishMessages;
        for (const OutcomeCase& outcome : kOutcomes) {
            SCOPED_TRACE(outcome.what);
            Open();
            if (outcome.chargeRequired) {
                Item("K15")->trigger();
            }
            QTest::keyClick(form.get(), Qt::Key_F5);
            form->grid().setPosition(outcome.start);
            QTest::keyClick(form.get(), outcome.key);
            if (english) {
                EXPECT_TRUE(
                    Panel(0).contains(QString::fromUtf8(outcome.englishWord), Qt::CaseInsensitive))
                    << Panel(0).toStdString();
                ExpectHeardWhole(0);
                englishMessages << Panel(0);
            } else {
                EXPECT_EQ(Panel(0), QString::fromUtf8(outcome.japanese));
            }
            form.reset();
        }
        // Four outcomes, four messages: none can be taken for another.
        QStringList distinct = englishMessages;
        distinct.removeDuplicates();
        EXPECT_EQ(distinct, englishMessages);
    }
}

// With the charged shot on, a Ctrl let go too soon fires nothing: the English window says so and
// how long to hold; the Japanese one says nothing, as it was made.
TEST_F(EnglishPlayTest, ChargeLetGoTooSoonIsTold) {
    for (const char* locale : desktop::testing::kTestLocales) {
        SCOPED_TRACE(locale);
        const bool english = QByteArray(locale).startsWith("en");
        ScopedLocale scoped(locale);
        Open();
        Item("K15")->trigger();
        QTest::keyClick(form.get(), Qt::Key_F5);
        QWindow* window = form->windowHandle();
        ticks.Set(1000);
        ticks.Push(1500);  // let go half a second later
        QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control, Qt::ControlModifier);
        ASSERT_FALSE(form->keys().charge().Charging());
        if (english) {
            EXPECT_TRUE(Panel(0).startsWith(QStringLiteral("No shot"))) << Panel(0).toStdString();
            EXPECT_TRUE(Panel(0).contains(QStringLiteral("2 to 4 seconds")));
        } else {
            EXPECT_EQ(Panel(0), QString());
        }
        form.reset();
    }
}

}  // namespace
}  // namespace game::testing
