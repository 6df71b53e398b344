// Checks every text of the guide in each locale, page by page and in each listening mode: the
// texts the guide was made with under a Japanese locale and under C, and English ones under
// English, each fitting its place.
#include <QToolButton>

#include "GuideWindowFixture.h"
#include "testing/LocaleTexts.h"

namespace guide::testing {
namespace {

using desktop::testing::AccessibleTexts;
using desktop::testing::HasCjk;
using desktop::testing::ScopedLocale;

struct PageTexts {
    const char* title;
    const char* body;
    const char* trackBarName;  // nullptr where the bar is hidden
};

const PageTexts kJapanesePages[] = {
    {"基本操作。矢印を押してください。",
     "今回ズモが逃げ込んだのは視覚が役に立たない世界。頼りになるのはエゴイスト除去委員会備品ズモ探知機だけ。音によってズモの位置を判断し、ズモを抹殺するゲームです。前進は上で左右は回転、スペースで攻撃。",
     nullptr},
    {"ズモの位置による聞こえ方", "左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。",
     "ズモの左右の位置"},
    {"ズモとの距離による音の聞こえ方",
     "左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。右に行けば行くほど接近しているということです。",
     "ズモとの距離"},
    {"弾はちゃんと撃てるかな？",
     "オプションでチャージが必要に設定した場合、攻撃はコントロールキーで行います。コントロールキーを二秒以上四秒以下押し続けた後にキーを離すと攻撃できます。試しにやってみて下さい。「死ねズモ！」と叫べば打てたということです。",
     nullptr},
    {"その他",
     "後は簡単。ズモを正面にとらえて攻撃すれば勝ち。ズモに捕まったら負けです。左下の表示はズモの相対位置。参考にして下さい。",
     nullptr},
};

// What the side page says under its text, by the listening mode the game was left in.
const char* const kBothEarsNote =
    "いまは左右の音のかたよりで向きが分かります。片耳やスピーカー一つで聞くときは、ゲームのオプションの「聞き方」で「片耳」を選んで下さい。";
const char* const kOneEarNote =
    "いまは「片耳」です。両耳に同じ音が聞こえ、音の高さで向きが分かります。ズモが左なら低く、右なら高く、正面か真後ろなら元の高さです。";

class GuideLanguageTableTest : public GuideWindowFixture {
protected:
    // Japanese texts must be the fixed ones; English ones present and free of Japanese.
    void ExpectText(const QString& shown, const char* japanese, const char* what) {
        if (english) {
            EXPECT_FALSE(shown.isEmpty()) << what;
            EXPECT_FALSE(HasCjk(shown)) << what << ": " << shown.toStdString();
        } else {
            EXPECT_EQ(shown, QString::fromUtf8(japanese)) << what;
        }
    }

    void ExpectNothingJapaneseToHear() {
        for (const QString& text : AccessibleTexts(*form)) {
            EXPECT_FALSE(english && HasCjk(text)) << text.toStdString();
        }
    }

    // The title stays left of the body, and the body and its note end above the buttons.
    void ExpectPageFits() {
        const QLabel& title = Child<QLabel>("Label1");
        const QLabel& body = Child<QLabel>("Label2");
        const QLabel& note = Child<QLabel>("Label3");
        EXPECT_LE(title.geometry().right(), body.geometry().left()) << title.text().toStdString();
        EXPECT_LE(body.geometry().bottom(), Child<QPushButton>("Button1").geometry().top())
            << body.text().toStdString();
        if (note.isVisible()) {
            EXPECT_LE(note.geometry().bottom(), Child<QPushButton>("Button1").geometry().top())
                << note.text().toStdString();
        }
        for (const char* name : {"Button1", "Button2"}) {
            const QPushButton& button = Child<QPushButton>(name);
            EXPECT_LE(button.fontMetrics().horizontalAdvance(button.text()) + 8, button.width())
                << name;
        }
    }

    bool english = false;
};

// The window, its five pages, both glyph buttons, the tune's state and the practice shout.
TEST_F(GuideLanguageTableTest, EveryTextIsInTheLocalesLanguage) {
    for (const char* locale : desktop::testing::kTestLocales) {
        for (bool oneEar : {false, true}) {
            SCOPED_TRACE(std::string(locale) + (oneEar ? ", one ear" : ", both ears"));
            english = QByteArray(locale).startsWith("en");
            ScopedLocale scoped(locale);
            SaveGameSettings(oneEar ? "[Option]\nEAR=1\n" : "[Option]\nEAR=0\n");
            Open();

            ExpectText(form->windowTitle(), "ズモ抹殺の手引き", "window title");
            ExpectText(Child<QPushButton>("Button1").text(), "戻る", "Back");
            ExpectText(Child<QPushButton>("Button2").text(), "次に", "Next");
            ExpectText(Child<QToolButton>("SpeedButton1").accessibleName(), "再生", "play glyph");
            ExpectText(Child<QToolButton>("SpeedButton2").accessibleName(), "停止", "stop glyph");
            ExpectText(Child<QWidget>("ActiveMovie1").accessibleName(), "演奏中", "playing");
            Click("SpeedButton2");
            ExpectText(Child<QWidget>("ActiveMovie1").accessibleName(), "停止中", "stopped");

            for (int page = 0; page < 5; ++page) {
                SCOPED_TRACE("page " + std::to_string(page));
                const PageTexts& japanese = kJapanesePages[page];
                ExpectText(Title(), japanese.title, "title");
                ExpectText(Child<QLabel>("Label2").text(), japanese.body, "body");
                if (japanese.trackBarName != nullptr) {
                    ExpectText(TrackBar().accessibleName(), japanese.trackBarName, "track bar");
                }
                if (page == 1) {
                    ExpectText(Child<QLabel>("Label3").text(), oneEar ? kOneEarNote : kBothEarsNote,
                               "listening note");
                }
                ExpectPageFits();
                ExpectNothingJapaneseToHear();
                if (page == 3) {
                    // The practice's shout replaces the title, whether or not the shot was fired.
                    Press(Qt::Key_Control, Qt::ControlModifier);
                    Release(Qt::Key_Control, Qt::NoModifier);
                    ExpectText(Title(), "死ねズモ！", "shout");
                    ExpectPageFits();
                }
                if (page < 4) {
                    ClickNext();
                }
            }
            form.reset();
        }
    }
}

}  // namespace
}  // namespace guide::testing
