// The media player's 53 x 35 area: a speaker with a note while the tune plays, a square when not.
#include "guide/TuneIndicator.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFrame>

namespace guide {
namespace {

void DrawSpeaker(QPainter& painter, const QColor& colour) {
    QPainterPath speaker;
    speaker.moveTo(8, 14);
    speaker.lineTo(12, 14);
    speaker.lineTo(18, 9);
    speaker.lineTo(18, 26);
    speaker.lineTo(12, 21);
    speaker.lineTo(8, 21);
    speaker.closeSubpath();
    painter.fillPath(speaker, colour);
}

// An eighth note: an oval head, a stem and a flag.
void DrawNote(QPainter& painter, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(27, 20, 7, 5));
    painter.fillRect(QRectF(32.5, 8, 1.5, 14), colour);
    QPainterPath flag;
    flag.moveTo(34, 8);
    flag.cubicTo(37, 10, 41, 12, 38, 18);
    flag.cubicTo(39, 14, 37, 12, 34, 12);
    flag.closeSubpath();
    painter.fillPath(flag, colour);
}

}  // namespace

TuneIndicator::TuneIndicator(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    UpdateAccessibleName();
}

void TuneIndicator::SetPlaying(bool playing) {
    if (playing_ != playing) {
        playing_ = playing;
        UpdateAccessibleName();
        update();
    }
}

void TuneIndicator::UpdateAccessibleName() {
    // What the picture shows, for those who hear the window instead of seeing it.
    setAccessibleName(playing_ ? QCoreApplication::translate("GuideWindow", "Tune playing")
                               : QCoreApplication::translate("GuideWindow", "Tune stopped"));
}

void TuneIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);

    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::Text);
    DrawSpeaker(painter, ink);
    if (playing_) {
        DrawNote(painter, ink);
    } else {
        painter.fillRect(QRectF(28, 13, 9, 9), ink);  // stopped: a square, like the stop glyph
    }
}

}  // namespace guide
