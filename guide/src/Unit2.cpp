// The guide's window: five pages with Back and Next, the listening demos and the charge practice.
#include "guide/Unit2.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include "desktop/AccessibleRole.h"
#include "desktop/CentreOnScreen.h"
#include "desktop/ErrorBoxApplication.h"
#include "desktop/Language.h"
#include "desktop/SettingsStore.h"
#include "guide/Glyphs.h"
#include "guide/PageTable.h"
#include "rules/Cues.h"
#include "rules/GameOptions.h"
#include "rules/Loudness.h"

namespace guide {
namespace {

// The window was designed as 432 x 225 outside on a platform whose sizeable frame is 4 px on
// each side and whose caption is 19 px tall; here the frame belongs to the window manager, so
// the client area keeps the designed 424 x 198.
constexpr QSize kClientSize(424, 198);
constexpr int kBodyWidth = 211;
// Between the body and the note that follows it.
constexpr int kNoteGap = 6;
const char* const kShotTitle = QT_TRANSLATE_NOOP("GuideWindow", "Take that, Zumo!");
// Outside the language the guide was made with, a practice that fired nothing says so in words.
const char* const kNoShotTitle = QT_TRANSLATE_NOOP("GuideWindow", "No shot: 2 to 4 seconds");
const char* const kShotSound = "sinezumo.wav";
// What the track bar changes on the two listening pages, for a screen reader to say.
const char* const kSideBarName =
    QT_TRANSLATE_NOOP("GuideWindow", "Side slider: the arrows move Zumo left or right");
const char* const kDistanceBarName =
    QT_TRANSLATE_NOOP("GuideWindow", "Distance slider: Right brings Zumo nearer, Left further");

QString Translated(const char* text) {
    return QCoreApplication::translate("GuideWindow", text);
}

// The saved volume code as the game's menu reads it: a code it does not know is Loud.
rules::LoudnessOption SavedLoudness(std::uint8_t code) {
    switch (code) {
        case 2:
            return rules::LoudnessOption::Normal;
        case 3:
            return rules::LoudnessOption::Quiet;
        default:
            return rules::LoudnessOption::Loud;
    }
}

}  // namespace

TForm1::TForm1(media::TunePlayer& tune, media::EffectPlayer& effects, media::SoundOptions& sound,
               rules::TickSource& ticks)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      tune_(tune),
      effects_(effects),
      sound_(sound),
      charge_(ticks) {
    // A frame, as screen readers expect of a main window; set before the title below makes the
    // toolkit build the window's accessible object.
    desktop::SetAccessibleRole(*this, QAccessible::Window);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QCoreApplication::translate("GuideWindow", "How to Play ZumoBuster"));
    resize(kClientSize);
    CreateControls();
    PlaceCentred();
    // The application sees each key event first; the filter passes on those of this window.
    QApplication::instance()->installEventFilter(this);
    FormCreate();
}

void TForm1::CreateControls() {
    // Absolute positions and no layout: resizing the window moves and resizes nothing.
    TB1 = new QSlider(Qt::Horizontal, this);
    TB1->setObjectName(QStringLiteral("TB1"));
    TB1->setGeometry(30, 65, 150, 41);
    TB1->setRange(0, 10);
    TB1->setValue(0);
    TB1->setTickPosition(QSlider::TicksBelow);
    TB1->setTickInterval(1);
    TB1->setSingleStep(1);
    TB1->setPageStep(2);
    // Every movement the user makes (a key, a click, a drag, the wheel) triggers an action, even
    // one that leaves the thumb where it was, and the end of a drag releases the thumb; a value
    // set by the program (ShowPage) does neither.
    connect(TB1, &QSlider::actionTriggered, this,
            [this] { desktop::ReportErrors([this] { TB1Change(); }); });
    connect(TB1, &QSlider::sliderReleased, this,
            [this] { desktop::ReportErrors([this] { TB1Change(); }); });

    ActiveMovie1 = new TuneIndicator(this);
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    ActiveMovie1->setGeometry(0, 0, 53, 35);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(GlyphIcon(GlyphSign::Play));
    // The glyphs carry no text: a screen reader needs a name for each button.
    SpeedButton1->setAccessibleName(QCoreApplication::translate("GuideWindow", "Play the tune"));
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { desktop::ReportErrors([this] { SpeedButton1Click(); }); });

    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setIcon(GlyphIcon(GlyphSign::Stop));
    SpeedButton2->setAccessibleName(QCoreApplication::translate("GuideWindow", "Stop the tune"));
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { desktop::ReportErrors([this] { SpeedButton2Click(); }); });

    int glyphLeft = 120;
    for (QToolButton* glyphButton : {SpeedButton1, SpeedButton2}) {
        glyphButton->setGeometry(glyphLeft, 130, 25, 25);
        glyphButton->setIconSize(QSize(16, 16));
        glyphButton->setFocusPolicy(Qt::NoFocus);
        glyphLeft += 25;
    }

    Button1 = new QPushButton(QCoreApplication::translate("GuideWindow", "Back"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(235, 165, 61, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    Button2 = new QPushButton(QCoreApplication::translate("GuideWindow", "Next"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(305, 165, 61, 25);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    for (QPushButton* pushButton : {Button1, Button2}) {
        // Neither button answers Enter on behalf of another control.
        pushButton->setAutoDefault(false);
        pushButton->setDefault(false);
    }

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(30, 40, 141, 21);
    Label1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(200, 10, kBodyWidth, 146);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setWordWrap(true);
    Label3->hide();

    setTabOrder(TB1, Button1);
    setTabOrder(Button1, Button2);

    // Reads each page as it is shown; it takes no room and draws nothing.
    announcer_ = new desktop::Announcer(*this);
}

void TForm1::PlaceCentred() {
    desktop::CentreOnScreen(*this);
}

void TForm1::FormCreate() {
    ApplySavedSound();
    PageIndex = 0;
    ShowPage();
    // Run once the window is on screen, so that a player that cannot start shows its error
    // box over the window.
    QTimer::singleShot(0, this, [this] { desktop::ReportErrors([this] { StartTune(); }); });
}

void TForm1::ApplySavedSound() {
    // The guide saves nothing: it plays as the game was last left, so what it teaches is what
    // the game sounds like. Only "1" is one ear, as in the game's menu.
    const desktop::OptionCodes saved = desktop::SettingsStore().Load();
    oneEar_ = saved.EAR == 1;
    sound_.SetOneEar(oneEar_);
    sound_.SetVolume(rules::LoudnessVolume(SavedLoudness(saved.SOUND)));
}

void TForm1::StartTune() {
    tune_.Run();
    ActiveMovie1->SetPlaying(true);
}

void TForm1::ShowPage() {
    if (PageIndex >= kPages.size()) {
        return;
    }
    const Page& page = kPages[PageIndex];
    if (page.backVisible) {
        Button1->setVisible(*page.backVisible);
    }
    if (page.nextVisible) {
        Button2->setVisible(*page.nextVisible);
    }
    SetTitle(QCoreApplication::translate("GuidePages", page.title));
    SetBody(QCoreApplication::translate("GuidePages", page.body));
    // The page's own text stays as it was; how the side is heard in the mode chosen follows it.
    const char* note = oneEar_ ? page.oneEarNote : page.bothEarsNote;
    SetNote(note != nullptr ? QCoreApplication::translate("GuidePages", note) : QString());
    if (page.trackBarVisible) {
        TB1->setVisible(*page.trackBarVisible);
    }
    // Showing a page moves the thumb but applies no cue: only the user's movements do.
    const QSignalBlocker quiet(TB1);
    if (page.trackBarMaximum) {
        TB1->setMaximum(*page.trackBarMaximum);
    }
    if (page.trackBarPosition) {
        TB1->setValue(*page.trackBarPosition);
    }
    if (PageIndex == 1) {
        TB1->setAccessibleName(Translated(kSideBarName));
    } else if (PageIndex == 2) {
        TB1->setAccessibleName(Translated(kDistanceBarName));
    }
    AnnouncePage();
}

void TForm1::AnnouncePage() {
    // A player who cannot see the page hears it: the title, then the body and its note.
    QString detail = Label2->text();
    if (!Label3->text().isEmpty()) {
        detail += QLatin1Char(' ') + Label3->text();
    }
    announcer_->Announce(Label1->text(), detail);
}

void TForm1::SetTitle(const QString& caption) {
    // One line that takes the size of its text; the left and top edges stay put.
    Label1->setText(caption);
    Label1->adjustSize();
}

void TForm1::SetBody(const QString& caption) {
    // The width stays; the height follows the wrapped text.
    Label2->setText(caption);
    Label2->resize(kBodyWidth, Label2->heightForWidth(kBodyWidth));
}

void TForm1::SetNote(const QString& caption) {
    // Right under the body, as wide; hidden on a page without a note.
    Label3->setText(caption);
    Label3->setVisible(!caption.isEmpty());
    Label3->setGeometry(Label2->x(), Label2->geometry().bottom() + kNoteGap, kBodyWidth,
                        Label3->heightForWidth(kBodyWidth));
}

void TForm1::Button2Click() {
    // The buttons' visibility keeps the index in 0..4.
    ++PageIndex;
    ShowPage();
}

void TForm1::Button1Click() {
    --PageIndex;
    ShowPage();
}

void TForm1::TB1Change() {
    // An action is reported with the thumb already moved and the value still to follow.
    const int position = TB1->sliderPosition();
    if (PageIndex == 1) {
        // Positions 0..8 are the pan levels 1..9, left to right.
        if (position >= 0 && position <= 8) {
            tune_.SetBalance(rules::BalanceLadder(position + 1));
        }
    } else if (PageIndex == 2) {
        // The further right, the nearer: positions 0..7 are the distances 8..1.
        if (position >= 0 && position <= 7) {
            tune_.SetRate(rules::RateLadder(8 - position));
        }
    }
}

void TForm1::SpeedButton1Click() {
    // The same pair of commands the game sends at each start; a rejected Stop sends no Run.
    tune_.Stop();
    ActiveMovie1->SetPlaying(false);
    tune_.Run();
    ActiveMovie1->SetPlaying(true);
}

void TForm1::SpeedButton2Click() {
    tune_.Stop();
    ActiveMovie1->SetPlaying(false);
}

void TForm1::FormKeyDown(const rules::Modifiers& shift) {
    // Only the practice page starts a charge; key repeat of a held Ctrl never moves its start.
    if (PageIndex == 3 && shift.IsCtrlOnly()) {
        charge_.Begin();
    }
}

void TForm1::FormKeyUp(const rules::Modifiers& shift) {
    // Releasing another key while Ctrl alone is still held leaves the timing running; the end
    // is judged on whatever page is shown by then.
    if (shift.IsCtrlOnly() || !charge_.Charging()) {
        return;
    }
    const bool fired = charge_.End();
    if (fired) {
        effects_.Play(kShotSound, false);
    }
    if (desktop::SpeaksMadeWithLanguage()) {
        // The guide as it was made: the shout's title whether or not the shot was fired.
        SetTitle(Translated(kShotTitle));
        return;
    }
    // A player who cannot see the title hears which it was, as a shout the sound alone tells.
    SetTitle(Translated(fired ? kShotTitle : kNoShotTitle));
    announcer_->Announce(Label1->text());
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !openingAnnounced_) {
        openingAnnounced_ = true;
        // After the screen reader has said the window and its focused button.
        QTimer::singleShot(0, this, [this] { AnnouncePage(); });
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!isKey) {
        return false;
    }
    // A key event goes first to the focused control (or to the window when none has the focus)
    // and an ignored one then climbs to the window; the practice counts it at the first stop.
    QWidget* firstReceiver = focusWidget() != nullptr ? focusWidget() : this;
    if (watched != firstReceiver) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (event->type() == QEvent::KeyPress) {
        FormKeyDown(keyTranslation_.ModifiersOf(key));
    } else if (!desktop::IsRepeatedRelease(key)) {
        FormKeyUp(keyTranslation_.ModifiersOf(key));
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enter && event->type() == QEvent::KeyPress && !key.isAutoRepeat() &&
        (watched == Button1 || watched == Button2)) {
        // Enter presses the focused push button, as Space does: the behaviour of a focused
        // button on the desktop the guide was made for, and what a keyboard user tries first.
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
    return false;  // the key goes on to the focused control as usual
}

}  // namespace guide
