// lcd-render: draws a display memory (2048 bytes, data 0xF800..0xFFFF)
// through the main window's geometry (on the face) and a compact view's at a
// few scales, and the clipboard capture at zoom 1..3, to PNG files.
//
//   lcd-render VRAM_FILE|--demo OUT_DIR [--blank]
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "emu/companion/Companion.h"
#include "emu/display/DisplayManager.h"
#include "tools/lcd-render/DemoVram.h"

namespace kv::tools::lcd_render {

namespace {

using emu::display::DisplayManager;
using Vram = std::array<uint8_t, 2048>;

// The byte count decides: a file that is missing or too short delivers fewer than 2048 bytes and
// fails. Nothing past the first 2048 is read.
bool ReadVram(const std::string& path, Vram& vram) {
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(vram.data()), static_cast<std::streamsize>(vram.size()));
    return file.gcount() == static_cast<std::streamsize>(vram.size());
}

// The suffix in `name` selects the picture format. Each file written is listed on stdout with its
// size, and errors go to stderr.
bool Save(const QImage& image, const QString& dir, const QString& name) {
    const QString path = dir + "/" + name;
    if (!image.save(path)) {
        std::cerr << "lcd-render: cannot write " << path.toStdString() << '\n';
        return false;
    }
    std::cout << path.toStdString() << "  " << image.width() << " x " << image.height() << '\n';
    return true;
}

// The face under the display, as the main window would show it.
QImage FaceAt(const emu::display::DisplayManager& view) {
    QImage image(view.GetContentWidth(), view.GetContentHeight(), QImage::Format_RGB32);
    // This plain grey is all that shows when there is no skin picture.
    image.fill(QColor(90, 90, 96));
    emu::companion::Skin skin = kv::emu::companion::LoadSkinBitmap();
    if (skin.pixels != nullptr && skin.width > 0 && skin.height > 0) {
        // The QImage uses the skin's pixels in place without copying them, so `skin` has to
        // outlive `face`.
        const QImage face(reinterpret_cast<const uchar*>(skin.pixels.get()), skin.width,
                          skin.height, skin.stride, QImage::Format_ARGB32);
        // The painter ends with this block, so it has let go of the image before the image is
        // returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(image.rect(), face);
    }
    return image;
}

}  // namespace

}  // namespace kv::tools::lcd_render

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: lcd-render VRAM_FILE|--demo OUT_DIR [--blank]\n";
        return 2;
    }
    // Set before the application object reads it, and over any value already in the environment,
    // so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kv::tools::lcd_render::Vram vram{};
    if (std::strcmp(argv[1], "--demo") == 0) {
        vram = kv::tools::lcd_render::DemoVram();
    } else if (!kv::tools::lcd_render::ReadVram(argv[1], vram)) {
        std::cerr << "lcd-render: " << argv[1] << " is not a 2048-byte display memory\n";
        return 1;
    }
    const int blank = argc > 3 && std::strcmp(argv[3], "--blank") == 0 ? 1 : 0;
    const QString out = QString::fromLocal8Bit(argv[2]);
    // A folder that already exists counts as success.
    if (!QDir().mkpath(out)) {
        std::cerr << "lcd-render: cannot make " << argv[2] << '\n';
        return 1;
    }
    std::string error;
    // The skin's size and picture are asked for only after this has succeeded.
    if (!kv::emu::companion::Load(error)) {
        std::cerr << "lcd-render: " << error << '\n';
        return 1;
    }

    bool ok = true;
    int skinWidth = 0;
    int skinHeight = 0;
    kv::emu::companion::GetSkinSize(skinWidth, skinHeight);
    // Each scale gets a fresh view, so nothing carries over from the one before. The scale goes
    // into the name in its shortest form: main-0.5.png, main-1.png.
    for (double scale : {0.5, 0.75, 1.0, 1.5}) {
        kv::emu::display::DisplayManager view(false);
        view.FitToSize(static_cast<int>(skinWidth * scale), static_cast<int>(skinHeight * scale),
                       true);
        QImage window = kv::tools::lcd_render::FaceAt(view);
        view.DrawLcd(&window, vram.data(), blank);
        // `&=` still calls Save after an earlier failure, so one file that cannot be written does
        // not stop the rest; the exit status reports it at the end.
        ok &= kv::tools::lcd_render::Save(window, out, QString("main-%1.png").arg(scale));
    }
    for (double scale : {1.0, 1.5, 2.0, 3.0}) {
        kv::emu::display::DisplayManager view(true);
        // The casts drop the fraction: scale 1.5 asks for 291 x 109, from 109.5.
        view.FitToSize(static_cast<int>(194 * scale), static_cast<int>(73 * scale), true);
        int w = 0;
        int h = 0;
        // The image takes the size the view reports after fitting, not the size that was
        // requested.
        view.GetScaledLcdSize(w, h);
        QImage window(w, h, QImage::Format_RGB32);
        window.fill(QColor(214, 227, 214));
        view.DrawLcd(&window, vram.data(), blank);
        ok &= kv::tools::lcd_render::Save(window, out, QString("compact-%1.png").arg(scale));
    }
    for (int zoom = 1; zoom <= 3; ++zoom) {
        kv::emu::display::DisplayManager view(true);
        QImage window(1, 1, QImage::Format_RGB32);
        // The result comes back through the clipboard; `window` is only an argument here and is
        // never saved.
        view.CaptureToClipboard(&window, vram.data(), zoom, true, blank != 0);
        // Read back at once, before the next zoom replaces it. An empty clipboard gives a null
        // image, which Save reports as a failure.
        ok &= kv::tools::lcd_render::Save(QGuiApplication::clipboard()->image(), out,
                                          QString("capture-%1.png").arg(zoom));
    }
    return ok ? 0 : 1;
}
