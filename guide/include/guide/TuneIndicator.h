// The media player's 53 x 35 area: a speaker with a note while the tune plays, a square when not.
#pragma once

#include <QWidget>

namespace guide {

class TuneIndicator : public QWidget {
    Q_OBJECT

public:
    explicit TuneIndicator(QWidget* parent);

    bool Playing() const { return playing_; }
    void SetPlaying(bool playing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateAccessibleName();

    bool playing_ = false;
};

}  // namespace guide
