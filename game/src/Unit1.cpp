// The game's one window: a menu bar over a status bar, the drift timer, the start, help and exit
// commands, and the outputs through which the rules reach the screen and the media.
#include "game/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <iostream>

#include "desktop/AccessibleRole.h"
#include "desktop/CentreOnScreen.h"
#include "desktop/ErrorBoxApplication.h"
#include "game/GameMessages.h"
#include "game/KeyPreview.h"

namespace game {
namespace {

// The guide program, started from this program's own folder.
constexpr const char* kGuideProgram = "zumohelp";

}  // namespace

TForm1::TForm1(media::TunePlayer& tune, media::EffectPlayer& effects, media::SoundOptions& sound,
               media::Launcher& launcher, rules::TickSource& ticks, ReseedableRandom& random,
               QWidget* parent)
    : QWidget(parent,
              // A title bar with the system menu and the close box, nothing to minimise or
              // maximise; window managers may add their own.
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ActiveMovie1(tune),
      effects_(effects),
      sound_(sound),
      launcher_(launcher),
      random_(random),
      grid_(*this, options_, random),
      keys_(grid_, *this, options_, ticks),
      Timer1_([this] { desktop::ReportErrors([this] { Timer1Timer(); }); }) {
    // A frame, as screen readers expect of a main window: they look for its status bar there.
    // Set first, before the title below makes the toolkit build the window's accessible object.
    desktop::SetAccessibleRole(*this, QAccessible::Window);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QCoreApplication::translate("GameWindow", "ZumoBuster", "window title"));
    BuildLayout();
    optionsMenu_ = std::make_unique<OptionsMenu>(items_, options_, *this, sound_);
    connect(items_.K2, &QAction::triggered, this,
            [this] { desktop::ReportErrors([this] { K2Click(); }); });
    connect(items_.Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(items_.K24, &QAction::triggered, this,
            [this] { desktop::ReportErrors([this] { K24Click(); }); });
    keyPreview_ = new KeyPreview(*this, keys_, *menuBar_);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Fixed size: the client area is exactly the status bar, the menu bar sits above it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    // The window keeps the keyboard: the menu bar must never take the arrows or Space.
    menuBar_->setFocusPolicy(Qt::NoFocus);
    items_ = BuildMainMenu(*menuBar_);
    layout->setMenuBar(menuBar_);

    StBar_ = new StatusPanels(this);
    layout->addWidget(StBar_);
    // A player who opens the window and hears nothing learns how to begin: from the message
    // panel, which the status-bar command reads, and from the window's own description.
    const QString beforeGame = BeforeGameMessage();
    StBar_->setPanelText(0, beforeGame);
    setAccessibleDescription(beforeGame);

    // Outside the layout and without room, so the window looks as it did.
    announcer_ = new desktop::Announcer(*this);

    setFocusPolicy(Qt::StrongFocus);
    layout->activate();
}

void TForm1::FormCreate() {
    codes_ = store_.Load();
    random_.Reseed();
    optionsMenu_->ApplyOptions(codes_);
    options_.MouseCode = codes_.MOUSE;
    // No game and no drift yet, whatever movement was saved: the timer stays at 0.
}

void TForm1::FormCloseQuery() {
    optionsMenu_->CollectOptions(codes_);
    if (!store_.Save(codes_)) {
        // The window closes all the same; the previous settings stay as they were.
        std::cerr << "zumobuster: could not save the options to " << store_.Location().toStdString()
                  << '\n';
    }
}

void TForm1::K2Click() {
    // Stop before Run, so the tune plays from the start whether or not it was playing.
    ActiveMovie1.Stop();
    ActiveMovie1.Run();
    optionsMenu_->ApplyMoveOption();
    random_.Reseed();
    grid_.PlaceTarget();
    if (options_.ShowCoordinates) {
        grid_.ShowCoords();
    }
    SetMessage("");
    grid_.RefreshCues();
}

void TForm1::K24Click() {
    // The guide plays its own tune; the drift timer goes on untouched.
    ActiveMovie1.Stop();
    launcher_.Open(kGuideProgram);
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::Timer1Timer() {
    grid_.DriftStep();
}

void TForm1::SetBalance(int balance) {
    ActiveMovie1.SetBalance(balance);
}

void TForm1::SetRate(double rate) {
    ActiveMovie1.SetRate(rate);
}

void TForm1::StopLoop() {
    ActiveMovie1.Stop();
}

void TForm1::PlayEffect(const std::string& fileName, bool wait) {
    effects_.Play(fileName, wait);
}

void TForm1::SetMessage(const std::string& text) {
    ShowMessage(GameMessage(text));
}

void TForm1::TellShotRefused() {
    // The panel was cleared by this key-down; a player who hears nothing after Space must hear
    // why. Where the game says nothing, the panel stays empty.
    const QString message = RefusedShotMessage();
    if (!message.isEmpty()) {
        ShowMessage(message);
    }
}

void TForm1::ShowMessage(const QString& message) {
    StBar_->setPanelText(0, message);
    // The shout of a miss, a win, a loss: the player hears it read at once. The coordinate
    // panels are not read on each move: the tune is the cue, and the screen reader's
    // status-bar command reads them on demand.
    announcer_->Announce(message);
}

void TForm1::SetCoords(const std::string& panel1, const std::string& panel2) {
    StBar_->setPanelText(1, CoordinateText(panel1));
    StBar_->setPanelText(2, CoordinateText(panel2));
}

void TForm1::SetDriftInterval(int milliseconds) {
    Timer1_.SetInterval(milliseconds);
}

void TForm1::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        CentreOnScreen();
    }
    QWidget::showEvent(event);
}

void TForm1::CentreOnScreen() {
    desktop::CentreOnScreen(*this);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Every way of closing passes here, so the options are saved exactly once per close.
    FormCloseQuery();
    event->accept();
}

void TForm1::paintEvent(QPaintEvent* /*event*/) {
    // Painted rather than set in the palette, which the menu bar and status bar would inherit.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

}  // namespace game
