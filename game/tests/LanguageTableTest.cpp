// Checks every text of the game window in each locale: the texts the game was made with under
// a Japanese locale and under C, and English ones, none empty and none Japanese, under English.
#include <QMenu>
#include <QTest>

#include "GameWindowFixture.h"
#include "testing/LocaleTexts.h"

namespace game::testing {
namespace {

using desktop::testing::AccessibleTexts;
using desktop::testing::HasCjk;
using desktop::testing::ScopedLocale;

// A text of the window by the name of the thing that shows it, and the text it had before
// there were languages.
struct FixedText {
    const char* what;
    const char* japanese;
};

const FixedText kMenuTexts[] = {
    {"K1", "システム"},       {"K2", "ゲーム開始"}, {"Exit1", "終了"},
    {"K3", "オプション"},     {"K4", "ズモの移動"}, {"K6", "動かない"},
    {"K7", "ちょっぴり動く"}, {"K8", "迫り来る"},   {"K5", "ズモの座標表示"},
    {"K9", "する"},           {"K12", "しない"},    {"K13", "弾のチャージ"},
    {"K14", "不要"},          {"K15", "必要"},      {"K16", "音の大きさ"},
    {"K17", "大きめ"},        {"K18", "普通"},      {"K19", "小さめ"},
    {"K25", "聞き方"},        {"K26", "両耳"},      {"K27", "片耳"},
    {"K24", "ヘルプ"},
};

// The message panel after a key, from a position that makes the key a miss, a win or a loss.
struct MessageCase {
    const char* what;
    rules::Position start;
    Qt::Key key;
    const char* japanese;
};

const MessageCase kMessages[] = {
    {"a miss", {2, 2}, Qt::Key_Space, "死ねズモ"},
    {"a win", {4, 3}, Qt::Key_Space, "Congratulations! Please try again."},
    {"a loss", {4, 3}, Qt::Key_Up, "You Lose. Please try again."},
};

class LanguageTableTest : public GameWindowTest {
protected:
    QString MenuText(const char* name) {
        if (auto* menu = form->findChild<QMenu*>(QString::fromLatin1(name))) {
            return menu->title();
        }
        QAction* action = Item(name);
        return action != nullptr ? action->text() : QString();
    }
};

// Title, menus and the three messages: fixed Japanese under ja_JP and C, English under en_US.
TEST_F(LanguageTableTest, EveryTextIsInTheLocalesLanguage) {
    for (const char* locale : desktop::testing::kTestLocales) {
        SCOPED_TRACE(locale);
        const bool english = QByteArray(locale).startsWith("en");
        ScopedLocale scoped(locale);
        CreateForm();
        ShowAndActivate();

        const QString title = form->windowTitle();
        if (english) {
            EXPECT_EQ(title, QStringLiteral("ZumoBuster"));
        } else {
            EXPECT_EQ(title, QStringLiteral("ズモバスタ－"));
        }
        QStringList menuTexts;
        for (const FixedText& fixed : kMenuTexts) {
            const QString text = MenuText(fixed.what);
            if (english) {
                EXPECT_FALSE(text.isEmpty()) << fixed.what;
                EXPECT_FALSE(HasCjk(text)) << fixed.what << ": " << text.toStdString();
            } else {
                EXPECT_EQ(text, QString::fromUtf8(fixed.japanese)) << fixed.what;
            }
            menuTexts << text;
        }
        // One name for each thing: no two items of the window share a caption, except the
        // two On and Off pairs, which sit in different submenus.
        if (english) {
            for (const QString& text : menuTexts) {
                const bool pair = text == "On" || text == "Off";
                EXPECT_EQ(menuTexts.count(text), pair ? 2 : 1) << text.toStdString();
            }
        }
        const QStringList accessible = AccessibleTexts(*form);
        EXPECT_FALSE(accessible.isEmpty());
        if (english) {
            for (const QString& text : accessible) {
                EXPECT_FALSE(HasCjk(text)) << text.toStdString();
            }
        }
        form.reset();

        for (const MessageCase& message : kMessages) {
            SCOPED_TRACE(message.what);
            CreateForm();
            ShowAndActivate();
            QTest::keyClick(form.get(), Qt::Key_F5);
            form->grid().setPosition(message.start);
            QTest::keyClick(form.get(), message.key);
            const QString shown = Panel(0);
            // The panel holds its message whole: nothing is cut off at its right edge.
            const QRect panel = form->StBar().panelGeometry(0);
            EXPECT_LE(form->StBar().fontMetrics().horizontalAdvance(shown) + 6, panel.width())
                << shown.toStdString();
            if (english) {
                EXPECT_FALSE(shown.isEmpty());
                EXPECT_FALSE(HasCjk(shown)) << shown.toStdString();
                EXPECT_NE(shown, QString::fromUtf8(message.japanese));
            } else {
                EXPECT_EQ(shown, QString::fromUtf8(message.japanese));
            }
            for (const QString& text : AccessibleTexts(*form)) {
                EXPECT_FALSE(english && HasCjk(text)) << text.toStdString();
            }
            form.reset();
        }
    }
}

}  // namespace
}  // namespace game::testing
