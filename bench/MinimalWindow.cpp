// The yardstick for start-up and memory: the least a Qt Widgets program does to show a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("minimal"));
    window.resize(320, 200);
    window.show();
    return app.exec();
}
