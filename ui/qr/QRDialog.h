#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "emu/lcd/QrCut.h"
#include "platform/wintypes/WinTypes.h"
#include "ui/toolwindow/FramedToolWindow.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::ui::qr {

// The QR-code window: the code the calculator shows, cut from the display
// memory the main window hands over, enlarged by a whole-number zoom inside
// a white margin of 40 pixels, below a toolbar with Normal (zoom 1), Fit
// (the largest zoom for the monitor) and Capture (the picture alone to the
// clipboard). A left click on the white field opens the code's link through
// the program's URL opener. The main window opens, feeds and destroys it;
// the window only reports that the user closed it (WM_EMU_QR_CLOSED,
// posted, so it is destroyed after its own close handler has returned).
//
// The zoom survives in QR_ZOOM and the frame rectangle in QRPOS, both
// written when the window is destroyed. After the user resized the window
// the zoom is the one its new size fits best, and the frame becomes square
// to the picture again. A key typed in it makes the main window active
// again, except the window's own: Ctrl+1 Normal, Ctrl+F Fit, Ctrl+C Capture,
// Ctrl+O the link.
// User-interface thread only.
class QRDialog final : public ui::toolwindow::FramedToolWindow {
  public:
    explicit QRDialog(const ui::toolwindow::ToolWindowOwner& owner);
    ~QRDialog() override;

    // Toolbar, title and icon, then places and shows the window at the zoom
    // QR_ZOOM holds: at QRPOS's corner, or beside the main window when QRPOS
    // is all 0 (clear of the other tool windows open, where there is room),
    // kept on a monitor.
    void Create();
    // The code's kind and its link as the firmware's 8-bit text, converted
    // with the product's code page. A kind of another picture size makes the
    // window square to it at the same zoom; nothing is redrawn.
    void SetQrContent(int32_t kind, std::string_view text);
    // Keeps rows 0 to 62 of the display memory and shows the picture cut
    // from them; nothing while the user drags the frame or the window goes.
    void ShowQrPicture(const uint8_t* vram, bool blank);
    // Puts the window beside the main window again (the monitors changed).
    void ResetQrPlacement();
    // Writes QR_ZOOM and QRPOS and hides the window; nothing is drawn from
    // here on. The owner deletes the object afterwards.
    void DestroyWindow();

    // The toolbar's commands.
    void OnQrNormal();
    void OnQrFit();
    void OnQrCapture();
    // Hands the link to the URL opener, once the current event is done.
    void OpenLink();

    // 58 for the small kind, else 61.
    int Side() const { return emu::lcd::QrPictureSide(Kind); }

    bool Closing = false;
    int Zoom = 1;
    int32_t Kind = 0;
    QString LinkText;
    std::array<uint8_t, emu::lcd::kQrKeptVramBytes> PictureVram{};

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // The window fitted to the picture at the present zoom, at `rect`'s
    // corner, kept on a monitor.
    void PlaceAtZoom(const RECT& rect);
    void OnFramed(const RECT& intended) override;
    // The fitted window at the current zoom, its corner kept.
    void FitWindowToZoom();
    void SetWindowRect(const RECT& rect);
    void ApplySizeLimits();
    // The zoom the dragged frame fits best, and the window fitted to it.
    void OnFrameResized() override;
    void AddShortcuts();

    QImage picture_;
    bool pictureBlank_ = false;
};

}  // namespace kv::ui::qr
