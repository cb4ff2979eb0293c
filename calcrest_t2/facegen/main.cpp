// calcrest-facegen OUT.argb [OUT.png]: paints the face and writes it as raw
// 0xAARRGGBB pixels (the form the library embeds), optionally also as PNG.
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "calcrest_t2/facegen/FacePainter.h"

int main(int argc, char** argv) {
    // A picture tool: no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: calcrest-facegen OUT.argb [OUT.png]\n");
        return 2;
    }
    const QImage face = kv::calcrest::facegen::PaintFace();
    QSaveFile raw(QString::fromLocal8Bit(argv[1]));
    if (!raw.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "calcrest-facegen: cannot write %s\n", argv[1]);
        return 1;
    }
    const qsizetype rowBytes = static_cast<qsizetype>(face.width()) * 4;
    for (int y = 0; y < face.height(); ++y) {
        raw.write(reinterpret_cast<const char*>(face.constScanLine(y)), rowBytes);
    }
    if (!raw.commit()) {
        std::fprintf(stderr, "calcrest-facegen: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && !face.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "calcrest-facegen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
