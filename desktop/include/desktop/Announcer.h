// Says a line through the screen reader, if one listens: a notification shown anew with the text.
#pragma once

#include <QString>
#include <QWidget>

namespace desktop {

// A child of the window that takes no room and draws nothing. Screen readers speak a
// notification by themselves when it is shown, whatever has the focus; name changes and text
// changes of labels they leave unspoken. Without a listening screen reader showing it sends
// nothing anywhere, and the program itself never makes a sound of it.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget& window);

    // Shows the notice again with this text, and a longer detail read after it. An empty
    // text hides the notice and says nothing; so does a window not on screen.
    void Announce(const QString& text, const QString& detail = {});
};

}  // namespace desktop
