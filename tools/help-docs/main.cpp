// help-docs: the help documents of the emulator, made at build time.
//   help-docs guide SOURCE.md FACE.png OUT.pdf   the user's guide as a PDF
//   help-docs licence LICENSE OUT.rtf            the licence as an RTF file
//   help-docs icon SIZE OUT.png                  the application icon, SIZE pixels
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "res/app/AppPictures.h"
#include "tools/help-docs/GuidePdf.h"
#include "tools/help-docs/LicenceRtf.h"

namespace kv::tools::help_docs {

namespace {

// The path is in the local encoding, as the command line gives it, while the contents are decoded
// as UTF-8. `text` keeps its old value when the file cannot be opened.
bool ReadText(const char* path, QString& text) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

// Returns the exit status, so main can report and leave in one statement: 1 for a job that failed,
// against 2 for wrong usage.
int Fail(const char* what, const char* path) {
    std::fprintf(stderr, "help-docs: %s %s\n", what, path);
    return 1;
}

}  // namespace

}  // namespace kv::tools::help_docs

int main(int argc, char** argv) {
    // A document tool: no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform name while this object is built, so the variable has to be set before
    // it. Fonts and pixmaps need the object, so it comes before the jobs.
    QGuiApplication app(argc, argv);
    QString text;
    if (argc == 5 && std::strcmp(argv[1], "guide") == 0) {
        if (!kv::tools::help_docs::ReadText(argv[2], text))
            return kv::tools::help_docs::Fail("cannot read", argv[2]);
        const QImage face(QString::fromLocal8Bit(argv[3]));
        if (face.isNull()) return kv::tools::help_docs::Fail("cannot read the picture", argv[3]);
        if (!kv::tools::help_docs::WriteGuidePdf(text, face, QString::fromLocal8Bit(argv[4]),
                                                 QStringLiteral("kv-770LT Emulator User's Guide")))
            return kv::tools::help_docs::Fail("cannot write", argv[4]);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "licence") == 0) {
        if (!kv::tools::help_docs::ReadText(argv[2], text))
            return kv::tools::help_docs::Fail("cannot read", argv[2]);
        QFile out(QString::fromLocal8Bit(argv[3]));
        // Nothing is written unless the open succeeded. Truncating keeps the tail of a longer old
        // file out of the new one.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(kv::tools::help_docs::LicenceToRtf(text)) < 0)
            return kv::tools::help_docs::Fail("cannot write", argv[3]);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "icon") == 0) {
        // Text that is no number gives 0, which the size check below turns into a failure.
        const int size = std::atoi(argv[2]);
        const QImage icon = kv::res::app::AppIcon().pixmap(size, size).toImage();
        // An icon may hand out a smaller pixmap than asked for, so the width is compared with the
        // request; a mismatch ends the job before anything is saved.
        if (size <= 0 || icon.width() != size || !icon.save(QString::fromLocal8Bit(argv[3]), "PNG"))
            return kv::tools::help_docs::Fail("cannot write the icon", argv[3]);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: help-docs guide SOURCE.md FACE.png OUT.pdf\n"
                 "       help-docs licence LICENSE OUT.rtf\n"
                 "       help-docs icon SIZE OUT.png\n");
    return 2;
}
