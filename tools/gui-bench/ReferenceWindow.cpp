// gui-bench-reference WIDTH HEIGHT: the least a Qt program of this build can
// do to show a window of that size, as the yardstick of the emulator's
// start-up and exit in gui-bench.
#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 300;
    const int height = argc > 2 ? std::atoi(argv[2]) : 500;
    QWidget window;
    window.setWindowTitle(QStringLiteral("reference"));
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
