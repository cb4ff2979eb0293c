// face-render OUT.png [--keys] [--press NAME] [--library PATH]
// Writes the face that libCALCREST_T2.so hands over as a PNG. --keys outlines
// every key rectangle and the top part's lower edge; --press shows one key
// pressed as the emulator draws it.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "emu/companion/Companion.h"
#include "tools/face-render/FaceRender.h"

int main(int argc, char** argv) {
    // A picture tool: no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kv::tools::face_render::Options options;
    std::string out, library = kv::emu::companion::DefaultLibraryPath();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keys") == 0) {
            options.outlineKeys = true;
        } else if (std::strcmp(argv[i], "--press") == 0 && i + 1 < argc) {
            options.pressedKey = argv[++i];
        } else if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc) {
            library = argv[++i];
        } else if (argv[i][0] != '-' && out.empty()) {
            out = argv[i];
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: face-render OUT.png [--keys] [--press NAME] [--library PATH]\n");
        return 2;
    }
    std::string error;
    if (!kv::emu::companion::Load(library, error)) {
        std::fprintf(stderr, "face-render: %s\n", error.c_str());
        return 1;
    }
    const QImage face = kv::tools::face_render::RenderFace(options);
    if (face.isNull()) {
        std::fprintf(stderr, "face-render: no face picture (or no key named %s)\n",
                     options.pressedKey.c_str());
        return 1;
    }
    if (!face.save(QString::fromLocal8Bit(out.c_str()), "PNG")) {
        std::fprintf(stderr, "face-render: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
