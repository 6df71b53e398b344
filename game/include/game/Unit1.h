// The game's one window: a menu bar over a status bar, the drift timer, the start, help and exit
// commands, and the outputs through which the rules reach the screen and the media.
#pragma once

#include <QMenuBar>
#include <QWidget>
#include <memory>

#include "desktop/Announcer.h"
#include "desktop/OptionCodes.h"
#include "desktop/SettingsStore.h"
#include "game/DriftTimer.h"
#include "game/MainMenu.h"
#include "game/OptionsMenu.h"
#include "game/ReseedableRandom.h"
#include "game/StatusPanels.h"
#include "media/EffectPlayer.h"
#include "media/Launcher.h"
#include "media/SoundOptions.h"
#include "media/TunePlayer.h"
#include "rules/GameOptions.h"
#include "rules/GameOutputs.h"
#include "rules/KeyHandling.h"
#include "rules/TargetGrid.h"
#include "rules/TickSource.h"

namespace game {

class KeyPreview;

class TForm1 : public QWidget, public rules::GameOutputs {
public:
    // Creates the window and runs FormCreate: the saved options are on the menu, no game runs.
    TForm1(media::TunePlayer& tune, media::EffectPlayer& effects, media::SoundOptions& sound,
           media::Launcher& launcher, rules::TickSource& ticks, ReseedableRandom& random,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // rules::GameOutputs
    void SetBalance(int balance) override;
    void SetRate(double rate) override;
    void StopLoop() override;
    void PlayEffect(const std::string& fileName, bool wait) override;
    void SetMessage(const std::string& text) override;
    void SetCoords(const std::string& panel1, const std::string& panel2) override;
    void SetDriftInterval(int milliseconds) override;
    void TellShotRefused() override;

    void K2Click();
    void K24Click();
    void Exit1Click();
    void Timer1Timer();

    // For tests and tools: the parts the commands act on.
    StatusPanels& StBar() { return *StBar_; }
    QMenuBar& MainMenu1() { return *menuBar_; }
    const DriftTimer& Timer1() const { return Timer1_; }
    const rules::GameOptions& options() const { return options_; }
    rules::TargetGrid& grid() { return grid_; }
    const rules::KeyHandling& keys() const { return keys_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildLayout();
    void FormCreate();
    void FormCloseQuery();
    void CentreOnScreen();
    void ShowMessage(const QString& message);

    media::TunePlayer& ActiveMovie1;
    media::EffectPlayer& effects_;
    media::SoundOptions& sound_;
    media::Launcher& launcher_;
    ReseedableRandom& random_;

    rules::GameOptions options_;
    desktop::OptionCodes codes_;
    desktop::SettingsStore store_;
    rules::TargetGrid grid_;
    rules::KeyHandling keys_;
    DriftTimer Timer1_;

    QMenuBar* menuBar_ = nullptr;
    MainMenuItems items_;
    StatusPanels* StBar_ = nullptr;
    std::unique_ptr<OptionsMenu> optionsMenu_;
    KeyPreview* keyPreview_ = nullptr;
    desktop::Announcer* announcer_ = nullptr;
    bool centred_ = false;
};

}  // namespace game
