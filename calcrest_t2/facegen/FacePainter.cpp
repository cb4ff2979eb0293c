/*
 * Paints the calculator's face into one image, from back to front: body, brand line with solar
 * cell, display, groove, cursor pad and keys. PaintFace owns the image and the painter and hands
 * the painter to each step, so a later step covers what an earlier one left. Sizes and positions
 * of the display, pad and keys come from the layout tables, while the brand line and the
 * decoration use fixed pixel offsets. Each step sets the pen and brush it needs, because the
 * previous one leaves its own behind.
 */
#include "calcrest_t2/facegen/FacePainter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "calcrest_t2/facegen/KeyPainter.h"
#include "calcrest_t2/facegen/Palette.h"

namespace kv::calcrest::facegen {

namespace {

using layout::kFace;

QRectF ToRectF(const calcrest::layout::Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

void PaintBody(QPainter& p) {
    const QRectF all(0, 0, kFace.width, kFace.height);
    p.fillRect(all, kRim);
    // The 3 pixels left free on each side, and the corners outside the rounded body, keep showing
    // the rim colour.
    const QRectF body = all.adjusted(3, 3, -3, -3);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, kBodyTop);
    g.setColorAt(1, kBodyBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(body, 32, 32);
    // A faint light rim along the top, a darker one along the bottom.
    QLinearGradient rim(body.topLeft(), body.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, 45));
    rim.setColorAt(0.5, QColor(255, 255, 255, 8));
    rim.setColorAt(1, QColor(0, 0, 0, 60));
    p.setPen(QPen(QBrush(rim), 1.5));
    p.setBrush(Qt::NoBrush);
    // One pixel further in with a radius one smaller, so that the line's corners run parallel to
    // those of the body.
    p.drawRoundedRect(body.adjusted(1, 1, -1, -1), 31, 31);
}

void PaintBrand(QPainter& p) {
    QFont brand(kSans);
    brand.setBold(true);
    brand.setPixelSize(23);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(brand);
    p.setPen(kBrand);
    const QPointF brandAt(34, 56);
    p.drawText(brandAt, QStringLiteral("CALCREST"));
    // Measured rather than fixed, so the model name keeps its distance of 18 pixels whatever font
    // the system supplies.
    const double brandEnd =
        brandAt.x() + QFontMetricsF(brand).horizontalAdvance(QStringLiteral("CALCREST"));

    QFont model(kSans);
    model.setPixelSize(18);
    model.setItalic(true);
    model.setBold(true);
    p.setFont(model);
    p.setPen(kModel);
    p.drawText(QPointF(brandEnd + 18, 56), QStringLiteral("kv-770LT"));

    // Solar cell: four dark cells behind a glossy cover.
    const QRectF cell(kFace.width - 34 - 168, 26, 168, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x0c, 0x0a));
    p.drawRoundedRect(cell.adjusted(-3, -3, 3, 3), 5, 5);
    // The cells repeat every 42 pixels and are 40 wide, starting 1 pixel in: 4 * 42 fills the 168
    // pixels and leaves dark gaps of 2 pixels between neighbours.
    for (int i = 0; i < 4; ++i) {
        const QRectF part(cell.left() + i * 42 + 1, cell.top() + 1, 40, cell.height() - 2);
        QLinearGradient g(part.topLeft(), part.bottomRight());
        g.setColorAt(0, QColor(0x4a, 0x32, 0x2a));
        g.setColorAt(1, QColor(0x24, 0x18, 0x14));
        p.setBrush(g);
        p.drawRect(part);
    }
    QLinearGradient gloss(cell.topLeft(), cell.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 50));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRect(cell);
}

// The dark frame and the LCD glass. The strip and the dot matrix are the
// plain LCD colour, so the host's drawing over them joins without a seam.
void PaintDisplay(QPainter& p) {
    const QRectF bezel = ToRectF(kFace.bezel);
    QLinearGradient frame(bezel.topLeft(), bezel.bottomLeft());
    frame.setColorAt(0, QColor(0x0e, 0x10, 0x13));
    frame.setColorAt(1, QColor(0x1a, 0x1d, 0x22));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.setBrush(frame);
    // Moved in by half a pixel so that the 1-pixel outline falls on whole pixels instead of being
    // smeared over two by antialiasing.
    p.drawRoundedRect(bezel.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);

    const QRectF glass = ToRectF(kFace.glass);
    p.setPen(Qt::NoPen);
    p.setBrush(kLcd);
    p.drawRoundedRect(glass, 7, 7);
    // Inner shadow along the top and the left edge of the glass only.
    for (int i = 0; i < 5; ++i) {
        // The shadow fades inwards, one line per pixel: the alpha runs 36, 29, 22, 15, 8.
        p.setPen(QPen(QColor(0, 0, 0, 36 - i * 7), 1));
        p.drawLine(QPointF(glass.left() + 6, glass.top() + 0.5 + i),
                   QPointF(glass.right() - 6, glass.top() + 0.5 + i));
        p.drawLine(QPointF(glass.left() + 0.5 + i, glass.top() + 6),
                   QPointF(glass.left() + 0.5 + i, glass.bottom() - 6));
    }
    // Filled after the shadow, so any shadow line that crosses these two areas is covered again.
    p.fillRect(ToRectF(kFace.strip), kLcd);
    p.fillRect(ToRectF(kFace.lcd), kLcd);
}

// A shallow groove between the function keys and the number keys.
void PaintGroove(QPainter& p, double y) {
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawLine(QPointF(34, y + 0.5), QPointF(kFace.width - 34, y + 0.5));
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.drawLine(QPointF(34, y + 1.5), QPointF(kFace.width - 34, y + 1.5));
}

}  // namespace

QImage PaintFace() {
    QImage image(kFace.width, kFace.height, QImage::Format_ARGB32);
    image.fill(kRim);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintBody(p);
    PaintBrand(p);
    PaintDisplay(p);

    // Both start at the far end of the face, so that the first key of each group replaces them. y
    // grows downwards: the highest number key has the smallest y.
    int lowestFunctionKey = 0, highestNumberKey = kFace.height;
    for (const calcrest::layout::KeyInfo& key : layout::kKeys) {
        if (key.look == calcrest::layout::Look::Num || key.look == calcrest::layout::Look::Op ||
            key.look == calcrest::layout::Look::Alert || key.look == calcrest::layout::Look::Eq) {
            highestNumberKey = std::min(highestNumberKey, key.rect.y);
        } else {
            // Every other look counts as a function key here, the cursor keys included.
            lowestFunctionKey = std::max(lowestFunctionKey, key.rect.y + key.rect.height);
        }
    }
    // The 22 pixels are the space PaintKey uses for labels above a cap, so the groove lies midway
    // between the function keys and the number keys' labels. With 400 and 450 it is at (400 + 428)
    // / 2 = 414, 14 pixels from either.
    PaintGroove(p, (lowestFunctionKey + highestNumberKey - 22) / 2.0);

    // The pad has to come before the keys: for a cursor key PaintKey draws just an arrow, which
    // the pad would otherwise cover.
    PaintCursorPad(p, kFace.pad);
    for (const calcrest::layout::KeyInfo& key : layout::kKeys) PaintKey(p, key);
    // The painter must let go of the image before the image is returned.
    p.end();
    return image;
}

}  // namespace kv::calcrest::facegen
