/*
 * Paints single keys and the cursor pad onto a painter that the caller has set up. PaintKey draws
 * a cap, centres the main label on it and puts the shift and alpha labels in a band above; a key
 * with the Pad look gets just an arrow, on the pad that PaintCursorPad must have drawn before. The
 * key's look selects colours, corner radius and label font, and FitFont shrinks a label until it
 * fits its width. Raised shapes are built from stacked layers, so the order of the drawing calls
 * matters.
 */
#include "calcrest_t2/facegen/KeyPainter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cstring>

#include "calcrest_t2/facegen/Palette.h"

namespace kv::calcrest::facegen {

namespace {

using calcrest::layout::KeyInfo;
using calcrest::layout::Look;

QRectF ToRectF(const calcrest::layout::Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

// The largest font up to maxPixels in which the text fits the width.
QFont FitFont(const QString& family, bool bold, double maxPixels, const QString& text,
              double width) {
    QFont font(family);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The cast drops the half, so the font shrinks in whole pixels. The last try is 6.5, which
    // gives 6 pixels; text that is still too wide is returned at that size.
    for (double px = maxPixels; px > 6; px -= 0.5) {
        font.setPixelSize(static_cast<int>(px));
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) break;
    }
    return font;
}

// Text centred on a point, by its ink rather than its line box, so digits and
// superscripts sit in the middle of the cap.
void DrawCentred(QPainter& p, const QFont& font, const QColor& colour, const QString& text,
                 QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    const QFontMetricsF fm(font);
    const double capTop = -fm.capHeight();
    // Centre lower-case and cap-height text on its cap height; taller ink on itself.
    const double top = std::min(ink.top(), capTop);
    // The text was laid out with its baseline at 0 and y growing downwards, so a descender has a
    // positive bottom and anything that ends above the baseline counts as reaching it. With a cap
    // height of 16, a letter with ink from -12 to 0 gives top -16 and bottom 0: its baseline lands
    // 8 below the centre, as a capital's would.
    const double bottom = std::max(ink.bottom(), 0.0);
    path.translate(centre.x() - (ink.left() + ink.right()) / 2, centre.y() - (top + bottom) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void DrawLabelAbove(QPainter& p, const QRectF& cap, const QString& text, const QColor& colour,
                    Qt::Alignment align) {
    // The text may overhang the cap by 5 pixels on either side, hence the 10 here and in the band.
    // The band begins 22 pixels above the cap and ends 2 above it; PaintFace relies on that 22
    // when it places its groove.
    const QFont font = FitFont(kCondensed, true, 16, text, cap.width() + 10);
    const QRectF band(cap.left() - 5, cap.top() - 22, cap.width() + 10, 20);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(band, static_cast<int>(align | Qt::AlignBottom), text);
}

double CornerRadius(Look look) { return look == Look::Fn || look == Look::Ctl ? 11 : 14; }

void PaintCap(QPainter& p, const QRectF& r, Look look) {
    const KeyColours c = ColoursOf(look);
    const double radius = CornerRadius(look);
    p.setPen(Qt::NoPen);
    // Soft shadow under the cap, then the cap's darker skirt.
    p.setBrush(QColor(0, 0, 0, 60));
    // Reaches lower than the layers that follow, so that a strip of it stays visible under the
    // cap.
    p.drawRoundedRect(r.adjusted(-1, 0, 1, 5), radius + 1, radius + 1);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(r.adjusted(0, 1, 0, 3), radius, radius);
    p.setBrush(c.bottom.darker(135));
    // Shifted down by 1 while the body below ends 1 pixel early, which leaves a 2-pixel strip of
    // this darker colour along the bottom.
    p.drawRoundedRect(r.adjusted(0, 1, 0, 1), radius, radius);

    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, c.top);
    body.setColorAt(1, c.bottom);
    p.setBrush(body);
    p.drawRoundedRect(r.adjusted(0, 0, 0, -1), radius, radius);

    // A thin light edge along the top makes the cap read as raised.
    QLinearGradient edge(r.topLeft(), r.bottomLeft());
    edge.setColorAt(0, QColor(255, 255, 255, 110));
    edge.setColorAt(0.35, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(edge), 1.2));
    p.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so the line's outer side meets the body's outline; the 1.6
    // adds the pixel by which the body is shorter at the bottom.
    p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -1.6), radius - 0.6, radius - 0.6);
}

QColor MainLabelColour(const KeyInfo& key) {
    // These two keys carry the same colours as the labels they select above the other keys.
    if (std::strcmp(key.name, "SHIFT") == 0) return kShiftLabel;
    if (std::strcmp(key.name, "ALPHA") == 0) return kAlphaLabel;
    return ColoursOf(key.look).label;
}

QFont MainLabelFont(const KeyInfo& key, const QString& text, double width) {
    switch (key.look) {
        case Look::Ctl:
            return FitFont(kCondensed, true, 17, text, width - 12);
        case Look::Alert:
            return FitFont(kSans, true, 24, text, width - 14);
        case Look::Fn:
            return FitFont(kSans, false, 23, text, width - 14);
        case Look::Num:
        case Look::Op:
        case Look::Eq:
        case Look::Pad:
            break;
    }
    // A single character may be up to 34 pixels tall, a longer label 25. The Pad look is listed
    // for completeness of the switch: PaintKey returns before it gets here.
    const bool single = text.size() == 1;
    return FitFont(kSans, false, single ? 34 : 25, text, width - 14);
}

// The cursor keys show a triangle, pointing as the label does.
void PaintArrow(QPainter& p, const KeyInfo& key) {
    const QRectF r = ToRectF(key.rect);
    const QPointF c = r.center();
    const double s = 9;
    // The tip lies 9 pixels from the key's centre and the base 6.3 on the other side: for UP the
    // points are (0, -9), (9, 6.3) and (-9, 6.3). Any name but the three tested gives an arrow to
    // the right.
    QPolygonF tri;
    if (std::strcmp(key.name, "UP") == 0)
        tri << c + QPointF(0, -s) << c + QPointF(s, s * 0.7) << c + QPointF(-s, s * 0.7);
    else if (std::strcmp(key.name, "DOWN") == 0)
        tri << c + QPointF(0, s) << c + QPointF(s, -s * 0.7) << c + QPointF(-s, -s * 0.7);
    else if (std::strcmp(key.name, "LEFT") == 0)
        tri << c + QPointF(-s, 0) << c + QPointF(s * 0.7, -s) << c + QPointF(s * 0.7, s);
    else
        tri << c + QPointF(s, 0) << c + QPointF(-s * 0.7, -s) << c + QPointF(-s * 0.7, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    // A dark copy one pixel lower serves as the arrow's shadow, so it must be drawn first.
    p.drawPolygon(tri.translated(0, 1));
    p.setBrush(ColoursOf(Look::Pad).label);
    p.drawPolygon(tri);
}

}  // namespace

void PaintKey(QPainter& p, const KeyInfo& key) {
    if (key.look == Look::Pad) {
        PaintArrow(p, key);
        return;
    }
    const QRectF cap = ToRectF(key.rect);
    PaintCap(p, cap, key.look);
    const QString main = QString::fromUtf8(key.main);
    // The centre is raised by half a pixel because PaintCap makes the body one pixel shorter at
    // the bottom.
    DrawCentred(p, MainLabelFont(key, main, cap.width()), MainLabelColour(key), main,
                cap.center() - QPointF(0, 0.5));

    const QString shift = QString::fromUtf8(key.shift);
    const QString alpha = QString::fromUtf8(key.alpha);
    // Both labels share the same band: a lone one is centred, while a pair goes to the left
    // (shift) and right (alpha) ends. An empty text draws nothing.
    if (!shift.isEmpty()) {
        DrawLabelAbove(p, cap, shift, kShiftLabel,
                       alpha.isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    if (!alpha.isEmpty()) {
        DrawLabelAbove(p, cap, alpha, kAlphaLabel,
                       shift.isEmpty() ? Qt::AlignHCenter : Qt::AlignRight);
    }
}

void PaintCursorPad(QPainter& p, const calcrest::layout::Rect& padRect) {
    const QRectF pad = ToRectF(padRect);
    // Slightly less than half the height, so the ends are not full half circles: a pad 120 high
    // gets a radius of 56.
    const double radius = pad.height() / 2 - 4;
    const KeyColours c = ColoursOf(Look::Pad);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(pad.adjusted(-2, 0, 2, 6), radius + 2, radius + 2);
    p.setBrush(c.bottom.darker(140));
    p.drawRoundedRect(pad.adjusted(0, 1, 0, 2), radius, radius);
    QLinearGradient body(pad.topLeft(), pad.bottomLeft());
    body.setColorAt(0, c.top);
    body.setColorAt(1, c.bottom);
    p.setBrush(body);
    p.drawRoundedRect(pad, radius, radius);

    // Grooves between the four directions, and a recess in the middle.
    const QPointF mid = pad.center();
    p.setPen(QPen(QColor(0, 0, 0, 70), 1.5));
    // The diagonals stop 19 pixels short of the sides and 17 short of the top and bottom.
    const double dx = pad.width() / 2 - 19, dy = pad.height() / 2 - 17;
    p.drawLine(mid + QPointF(-dx, -dy), mid + QPointF(dx, dy));
    p.drawLine(mid + QPointF(dx, -dy), mid + QPointF(-dx, dy));
    p.setPen(Qt::NoPen);
    QLinearGradient hollow(mid - QPointF(0, 20), mid + QPointF(0, 20));
    hollow.setColorAt(0, c.bottom.darker(150));
    hollow.setColorAt(1, c.top);
    p.setBrush(hollow);
    // Drawn after the grooves to cover their crossing. Its gradient spans the same 20 pixels up
    // and down as the circle and runs against the pad's, with the darkened bottom colour on top,
    // so it looks sunken.
    p.drawEllipse(mid, 20, 20);

    QLinearGradient edge(pad.topLeft(), pad.bottomLeft());
    edge.setColorAt(0, QColor(255, 255, 255, 100));
    edge.setColorAt(0.3, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(edge), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pad.adjusted(0.6, 0.6, -0.6, -0.6), radius, radius);
}

}  // namespace kv::calcrest::facegen
