// The game window's status bar StBar: four sunken text panels, 200, 50, 50 and the rest wide.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>

namespace game {

class StatusPanels : public QWidget {
public:
    static constexpr int kWidth = 395;
    static constexpr int kHeight = 25;
    static constexpr int kPanelCount = 4;

    explicit StatusPanels(QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    // Where a panel lies within the bar, for tests of the layout.
    QRect panelGeometry(int panel) const;

private:
    std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace game
