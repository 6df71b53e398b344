// The game window's status bar StBar: four sunken text panels, 200, 50, 50 and the rest wide.
#include "game/StatusPanels.h"

#include <QHBoxLayout>

#include "desktop/AccessibleRole.h"

namespace game {
namespace {

// Panel 3 has no width of its own: as the last panel it takes what is left of the bar.
constexpr std::array<int, 3> kFixedPanelWidths = {200, 50, 50};
constexpr int kPanelGap = 2;

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    // What a screen reader's status-bar command reads: the panels are its children, each a
    // label named by its text.
    desktop::SetAccessibleRole(*this, QAccessible::StatusBar);
    setObjectName(QStringLiteral("StBar"));
    setFixedSize(kWidth, kHeight);
    // The bar keeps the ordinary window colours even though the window itself is black.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, kPanelGap, 0, 0);
    layout->setSpacing(kPanelGap);
    for (int panel = 0; panel < kPanelCount; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StBarPanel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
        if (panel < static_cast<int>(kFixedPanelWidths.size())) {
            // The gap is taken from the panel, so the panel edges sit where the widths say.
            label->setFixedWidth(kFixedPanelWidths[panel] - kPanelGap);
            layout->addWidget(label);
        } else {
            layout->addWidget(label, 1);
        }
        panels_[panel] = label;
    }
    panels_[1]->setText(QStringLiteral("X = "));
    panels_[2]->setText(QStringLiteral("Y ="));
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    panels_.at(panel)->setText(text);
}

QString StatusPanels::panelText(int panel) const {
    return panels_.at(panel)->text();
}

QRect StatusPanels::panelGeometry(int panel) const {
    return panels_.at(panel)->geometry();
}

}  // namespace game
