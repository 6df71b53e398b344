// The guide's window: five pages with Back and Next, the listening demos and the charge practice.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

#include "desktop/Announcer.h"
#include "desktop/KeyTranslation.h"
#include "guide/TuneIndicator.h"
#include "media/EffectPlayer.h"
#include "media/SoundOptions.h"
#include "media/TunePlayer.h"
#include "rules/ChargeTimer.h"
#include "rules/Modifiers.h"
#include "rules/TickSource.h"

namespace guide {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Reads the game's saved volume and listening choices as it opens, and plays by them.
    TForm1(media::TunePlayer& tune, media::EffectPlayer& effects, media::SoundOptions& sound,
           rules::TickSource& ticks);

    // The key handlers of the charge practice; the key code plays no part in it.
    void FormKeyDown(const rules::Modifiers& shift);
    void FormKeyUp(const rules::Modifiers& shift);

protected:
    // Key preview: the window sees every key event of its controls before they do.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first activation reads the page the guide opened on.
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void FormCreate();
    void ApplySavedSound();
    void ShowPage();
    void AnnouncePage();
    void SetTitle(const QString& caption);
    void SetBody(const QString& caption);
    void SetNote(const QString& caption);
    void PlaceCentred();
    void StartTune();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button2Click();
    void Button1Click();
    void TB1Change();

    media::TunePlayer& tune_;
    media::EffectPlayer& effects_;
    media::SoundOptions& sound_;
    rules::ChargeTimer charge_;
    desktop::KeyTranslation keyTranslation_;
    std::uint8_t PageIndex = 0;
    // The game's listening choice, read at start: the side page says how the side is heard.
    bool oneEar_ = false;

    // The controls, in their designed order; the window owns them.
    QSlider* TB1 = nullptr;
    TuneIndicator* ActiveMovie1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // The note under the body: how the side is heard in the listening mode chosen.
    QLabel* Label3 = nullptr;
    desktop::Announcer* announcer_ = nullptr;
    bool openingAnnounced_ = false;
};

}  // namespace guide
