/*
 * Draws the toolbar strips and the program icon in code, so no picture files are read. For a
 * toolbar, ToolBarBitmap picks a list of cell functions and Strip calls each with a painter moved
 * to its cell, so they all draw in coordinates from 0,0. The icon is drawn once per size by
 * AppIconImage, in units of a 32 by 32 grid.
 */
#include "res/app/AppPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <vector>

namespace kv::res::app {

namespace {

constexpr int kCellW = 17;
constexpr int kCellH = 15;
const QColor kCyan(0, 255, 255);
const QColor kInk(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kLight(192, 192, 192);
const QColor kBlue(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(128, 0, 0);

using Cell = std::function<void(QPainter&)>;

void Frame(QPainter& p, int x, int y, int w, int h, QColor edge, QColor fill) {
    p.fillRect(x, y, w, h, fill);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its given size, hence w -
    // 1 and h - 1: x = 3, w = 11 covers columns 3 to 13. drawRect also fills with the current
    // brush, so callers must have none set.
    p.setPen(edge);
    p.drawRect(x, y, w - 1, h - 1);
}

// A small LCD: grey case, green glass with a row of dots.
void Lcd(QPainter& p, int x, int y, int w, int h) {
    Frame(p, x, y, w, h, kInk, kLight);
    p.fillRect(x + 2, y + 2, w - 4, h - 4, QColor(160, 200, 160));
    p.setPen(kInk);
    // Every second pixel, clear of the case: in Popup (x = 3, w = 11) the dots fall on columns 6,
    // 8 and 10.
    for (int i = x + 3; i < x + w - 3; i += 2) p.drawPoint(i, y + h / 2);
}

void Arrow(QPainter& p, int x1, int y1, int x2, int y2) {
    p.setPen(kBlue);
    p.drawLine(x1, y1, x2, y2);
    // The sign of each direction, -1, 0 or 1. The head is two strokes running back from the tip
    // along the axes: from (4,3) to (1,0) they end at (3,0) and (1,2). It shows only on slanted
    // arrows, since on a straight one it lies on the shaft.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    p.drawLine(x2, y2, x2 - 2 * dx, y2);
    p.drawLine(x2, y2, x2, y2 - 2 * dy);
}

void Normal(QPainter& p) {
    Frame(p, 3, 2, 11, 11, kInk, kWhite);
    p.setPen(kBlue);
    p.drawLine(6, 5, 6, 10);
    p.drawLine(10, 5, 10, 10);
    p.drawPoint(8, 6);
    p.drawPoint(8, 9);
}

void Fit(QPainter& p) {
    Frame(p, 5, 4, 7, 7, kGrey, kWhite);
    Arrow(p, 4, 3, 1, 0);
    Arrow(p, 12, 3, 15, 0);
    Arrow(p, 4, 11, 1, 14);
    Arrow(p, 12, 11, 15, 14);
}

void Popup(QPainter& p) {
    Frame(p, 1, 1, 15, 13, kBlue, kWhite);
    p.fillRect(2, 2, 13, 2, kBlue);
    Lcd(p, 3, 6, 11, 6);
}

void Capture(QPainter& p) {
    Frame(p, 1, 4, 15, 10, kInk, kGrey);
    p.fillRect(5, 2, 6, 2, kInk);
    p.setBrush(kLight);
    p.setPen(kInk);
    p.drawEllipse(5, 6, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(kWhite);
    p.drawPoint(7, 8);
}

void Lines(QPainter& p, int x, int y, int count, int width) {
    p.setPen(kInk);
    // Odd lines end 2 pixels earlier, like ragged text: in KeyLog they run to column 9, the others
    // to 11.
    for (int i = 0; i < count; ++i) p.drawLine(x, y + 2 * i, x + width - (i % 2) * 2, y + 2 * i);
}

void KeyLog(QPainter& p) {
    Frame(p, 2, 1, 12, 13, kInk, kWhite);
    Lines(p, 4, 3, 5, 7);
}

void Copy(QPainter& p) {
    Frame(p, 1, 1, 9, 10, kInk, kWhite);
    Lines(p, 3, 3, 3, 4);
    // Drawn second so that its white fill covers the corner of the sheet behind.
    Frame(p, 6, 4, 9, 10, kInk, kWhite);
    Lines(p, 8, 6, 3, 4);
}

void SelectAll(QPainter& p) {
    Frame(p, 2, 1, 12, 13, kInk, kWhite);
    p.fillRect(4, 3, 8, 9, kBlue);
    p.setPen(kWhite);
    for (int y = 4; y < 12; y += 2) p.drawLine(5, y, 10, y);
}

void ClearAll(QPainter& p) {
    Frame(p, 2, 1, 12, 13, kInk, kWhite);
    QPen pen(kRed);
    pen.setWidth(2);
    p.setPen(pen);
    p.drawLine(5, 4, 11, 10);
    p.drawLine(11, 4, 5, 10);
}

// A capital A with a plus or a minus beside it.
void FontStep(QPainter& p, bool larger) {
    p.setPen(kInk);
    p.drawLine(1, 13, 5, 2);
    p.drawLine(5, 2, 9, 13);
    p.drawLine(3, 9, 7, 9);
    p.setPen(kBlue);
    p.drawLine(10, 6, 15, 6);
    p.drawLine(10, 7, 15, 7);
    if (larger) {
        // The upright is two pixels thick like the bar and reaches two pixels beyond it above and
        // below, as the bar does to the sides.
        p.drawLine(12, 4, 12, 9);
        p.drawLine(13, 4, 13, 9);
    }
}

QImage Strip(const std::vector<Cell>& cells, int cellCount) {
    QImage strip(kCellW * cellCount, kCellH, QImage::Format_RGB32);
    strip.fill(kCyan);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A new painter per cell starts with default pen, brush and clip, so no cell inherits the
        // state of the one before.
        QPainter p(&strip);
        p.translate(static_cast<int>(i) * kCellW, 0);
        // Set after the translation, so the clip is in cell coordinates and keeps a drawing out of
        // its neighbours.
        p.setClipRect(0, 0, kCellW, kCellH);
        cells[i](p);
    }
    return strip;
}

// A calculator: dark case, green display, three rows of keys.
QImage AppIconImage(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are for a size of 32; at 48 the factor is 1.5 and the 22 wide case
    // becomes 33 pixels.
    const double s = size / 32.0;
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 48, 64));
    p.drawRoundedRect(QRectF(5, 1, 22, 30), 3, 3);
    p.setBrush(QColor(170, 205, 160));
    p.drawRect(QRectF(8, 4, 16, 8));
    p.setBrush(QColor(20, 40, 20));
    p.drawRect(QRectF(17, 8, 5, 2));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The last key, at (20,25), is the orange one.
            p.setBrush(row == 2 && col == 2 ? QColor(230, 120, 40) : QColor(210, 214, 222));
            p.drawRoundedRect(QRectF(8 + col * 6, 15 + row * 5, 4, 3), 1, 1);
        }
    }
    return icon;
}

}  // namespace

QImage ToolBarBitmap(int bitmapId) {
    switch (bitmapId) {
        case 130:
            // A picture's place in the list is its cell: Capture is cell 3, starting at x = 51.
            // The last three of the 8 cells stay plain cyan.
            return Strip({Normal, Fit, Popup, Capture, KeyLog}, 8);
        case 133:
            return Strip({Capture, KeyLog}, 2);
        case 149:
            return Strip({Copy, SelectAll, ClearAll, [](QPainter& p) { FontStep(p, true); },
                          [](QPainter& p) { FontStep(p, false); }},
                         5);
        case 153:
            return Strip({Normal, Fit, Capture}, 3);
        default:
            return {};
    }
}

QIcon AppIcon() {
    QIcon icon;
    // QPixmap needs a running QGuiApplication; AppIconPictures stays with QImage, which does not.
    for (const QImage& picture : AppIconPictures()) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

std::vector<QImage> AppIconPictures() {
    std::vector<QImage> pictures;
    for (int size : {16, 32, 48, 64}) pictures.push_back(AppIconImage(size));
    return pictures;
}

}  // namespace kv::res::app
