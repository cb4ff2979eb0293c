/*
 * Draws a strip of small indicator symbols as vector shapes, one for each slice of an edge table.
 * DrawLitStrip walks the table from left to right, asks MakeSymbol for the shape of each index and
 * maps it from its design units into the slice through FitDesign. Letters are taken as font
 * outlines and the other symbols are built from polygons, strokes and ellipses, so both are filled
 * in the same way at any size. The fonts are the only state kept between calls, loaded on first
 * use.
 */
#include "res/display/IndicatorArtwork.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <functional>

#include "emu/lcd/IndicatorTable.h"

namespace kv::res::display {
namespace {

// A symbol in its own design units: `ink` is filled first, then `knockout`
// in the paper colour (letters light on a dark box).
struct Symbol {
    // Coordinate frame that FitDesign maps onto the slice; ink and knockout share it, so they stay
    // aligned after scaling.
    QRectF design;
    QPainterPath ink;
    // Left empty by symbols that have no dark box, and then not painted.
    QPainterPath knockout;
};

// When the file can't be loaded, the default application font stands in, so letters are still
// drawn, only in another shape.
QFont LoadFont(const char* file, int weight, bool italic) {
    static const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const int id = QFontDatabase::addApplicationFont(dir + QLatin1String(file));
    QFont font;
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) font = QFont(families.first());
    }
    // The size only sets how finely the outline is made, since TextIn scales it to its box anyway.
    font.setPixelSize(100);
    // The font was made from the family name alone, so weight and slant must be asked for again.
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    return font;
}

// The function-local static registers the font file once, on the first call, and keeps the
// returned reference valid until the program exits.
const QFont& SansBold() {
    static const QFont font = LoadFont("DejaVuSans-Bold.ttf", QFont::Bold, false);
    return font;
}
const QFont& Serif() {
    static const QFont font = LoadFont("DejaVuSerif.ttf", QFont::Normal, false);
    return font;
}
const QFont& SerifItalic() {
    static const QFont font = LoadFont("DejaVuSerif-Italic.ttf", QFont::Normal, true);
    return font;
}

// The outline of `text`, scaled and centred into `box` (aspect kept).
QPainterPath TextIn(const QString& text, const QFont& font, const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Measured on the outline itself, not on font metrics, so the visible glyph is centred
    // whatever its baseline or bearings. The text must have an outline, as its size is a divisor
    // below.
    const QRectF bounds = path.boundingRect();
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    // QTransform applies the last call first: the outline's centre goes to the origin, is scaled
    // there, then moves to the centre of the box.
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

QPainterPath Stroke(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    // Flat caps end a line exactly at its last point, so the designs need no allowance for longer
    // ends.
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A letter (or letters) light on a dark rounded box.
Symbol BoxedText(const QString& text, double width) {
    Symbol s;
    s.design = QRectF(0, 0, width, 10);
    s.ink.addRoundedRect(s.design, 1.6, 1.6);
    // The insets leave a dark rim around the letter: at width 8 it gets 4.8 x 6.4 units of the 8 x
    // 10 box.
    s.knockout = TextIn(text, SansBold(), s.design.adjusted(1.6, 1.8, -1.6, -1.8));
    return s;
}

Symbol PlainText(const QString& text, const QFont& font, double width) {
    Symbol s;
    s.design = QRectF(0, 0, width, 10);
    s.ink = TextIn(text, font, s.design);
    return s;
}

Symbol ArrowIntoBox() {
    Symbol s;
    s.design = QRectF(0, 0, 17, 10);
    QPainterPath box;
    box.addRect(QRectF(7.5, 0.6, 8.9, 8.8));
    QPainterPath cross;
    cross.moveTo(9.6, 2.7);
    cross.lineTo(14.3, 7.3);
    cross.moveTo(14.3, 2.7);
    cross.lineTo(9.6, 7.3);
    QPainterPath shaft;
    shaft.moveTo(0, 5);
    shaft.lineTo(4.2, 5);
    // The + unites the paths, so the shaft, which runs to 4.2, merges with the head that starts at
    // 3.6. The head's tip at 6.8 stops just short of the box, whose stroke reaches out to 6.9.
    s.ink = Stroke(box, 1.2) + Stroke(cross, 1.2) + Stroke(shaft, 1.6) +
            Polygon({{3.6, 2.4}, {6.8, 5}, {3.6, 7.6}});
    return s;
}

Symbol RootBoxPencil() {
    Symbol s;
    s.design = QRectF(0, 0, 21, 10);
    QPainterPath root;
    root.moveTo(0.3, 5.6);
    root.lineTo(1.8, 4.8);
    root.lineTo(3.6, 9.0);
    root.lineTo(6.2, 0.8);
    root.lineTo(13.5, 0.8);
    QPainterPath box;
    box.addRect(QRectF(7.6, 3.2, 4.6, 5.4));
    s.ink = Stroke(root, 1.3) + Stroke(box, 1.2);
    // Pencil: a slanted body with a pointed tip at the bottom left.
    QTransform tilt;
    tilt.translate(17.4, 5.0);
    tilt.rotate(40);
    // Drawn upright around the origin, then turned 40 degrees clockwise and moved: the tip (0,
    // 4.6) lands near (14.4, 8.5).
    s.ink += tilt.map(Polygon({{-1.2, -4.6}, {1.2, -4.6}, {1.2, 2.4}, {0, 4.6}, {-1.2, 2.4}}));
    return s;
}

Symbol AngleSign() {
    Symbol s;
    s.design = QRectF(0, 0, 10, 10);
    QPainterPath angle;
    angle.moveTo(8.6, 0.8);
    angle.lineTo(1.2, 9.0);
    angle.lineTo(9.6, 9.0);
    s.ink = Stroke(angle, 1.4);
    return s;
}

Symbol OutlinedArrowDown() {
    Symbol s;
    s.design = QRectF(0, 0, 9, 10);
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF(QList<QPointF>{
        {2.9, 0.6}, {6.1, 0.6}, {6.1, 4.8}, {8.4, 4.8}, {4.5, 9.4}, {0.6, 4.8}, {2.9, 4.8}}));
    arrow.closeSubpath();
    s.ink = Stroke(arrow, 1.1);
    return s;
}

Symbol Triangle(int direction) {
    Symbol s;
    s.design = QRectF(0, 0, 8, 10);
    switch (direction) {
        case 0:  // left
            s.ink = Polygon({{7.2, 1.4}, {7.2, 8.6}, {0.8, 5}});
            break;
        case 1:  // down
            s.ink = Polygon({{0.6, 2.6}, {7.4, 2.6}, {4, 8.4}});
            break;
        case 2:  // up
            s.ink = Polygon({{0.6, 7.4}, {7.4, 7.4}, {4, 1.6}});
            break;
        default:  // right
            s.ink = Polygon({{0.8, 1.4}, {0.8, 8.6}, {7.2, 5}});
            break;
    }
    return s;
}

Symbol TwoBars() {
    Symbol s;
    s.design = QRectF(0, 0, 14, 10);
    s.ink.addRoundedRect(s.design, 1.6, 1.6);
    s.knockout.addRect(QRectF(4.0, 2.0, 2.0, 6.0));
    s.knockout.addRect(QRectF(8.0, 2.0, 2.0, 6.0));
    return s;
}

Symbol Sun() {
    Symbol s;
    s.design = QRectF(0, 0, 10, 10);
    s.ink.addEllipse(QPointF(5, 5), 2.3, 2.3);
    QPainterPath rays;
    for (int k = 0; k < 8; ++k) {
        QTransform r;
        r.translate(5, 5);
        r.rotate(45.0 * k);
        // Each ray starts 1 unit outside the disc of radius 2.3. For k = 2 it runs from (5, 8.3)
        // to (5, 9.9), inside the design square.
        rays.moveTo(r.map(QPointF(3.3, 0)));
        rays.lineTo(r.map(QPointF(4.9, 0)));
    }
    s.ink += Stroke(rays, 1.0);
    return s;
}

// The index is the slice's position in the edge table, so the order of the cases must match the
// table's. An index above 18 gives the sun.
Symbol MakeSymbol(int index) {
    switch (index) {
        case 0:
            return BoxedText("S", 8);
        case 1:
            return BoxedText("A", 8);
        case 2:
            return PlainText("M", SansBold(), 9);
        case 3:
            return ArrowIntoBox();
        case 4:
            return RootBoxPencil();
        case 5:
            return BoxedText("D", 8);
        case 6:
            return BoxedText("R", 8);
        case 7:
            return BoxedText("G", 8);
        case 8:
            return PlainText("FIX", SansBold(), 18);
        case 9:
            return PlainText("SCI", SansBold(), 16);
        case 10:
            return PlainText("E", Serif(), 10);
        case 11:
            return PlainText("i", SerifItalic(), 6);
        case 12:
            return AngleSign();
        case 13:
            return OutlinedArrowDown();
        case 14:
            return Triangle(0);
        case 15:
            return Triangle(1);
        case 16:
            return Triangle(2);
        case 17:
            return Triangle(3);
        case 18:
            return TwoBars();
        default:
            return Sun();
    }
}

// Maps the symbol's design rectangle, aspect kept, centred into `box`.
QTransform FitDesign(const QRectF& design, const QRectF& box) {
    // The smaller ratio wins, so the whole design fits: 8 x 10 units in a 12 x 20 box scale by 1.5
    // to 12 x 15, with 2.5 spare above and below.
    const double scale = std::min(box.width() / design.width(), box.height() / design.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-design.center().x(), -design.center().y());
    return t;
}

}  // namespace

QImage DrawLitStrip(int selector, int height, QColor ink, QColor paper) {
    const auto& edges = emu::lcd::IndicatorEdges(selector);
    // One column wider than the last edge; that extra column lies outside the last slice and stays
    // paper.
    const int width = edges.back() + 1;
    QImage strip(width, height, QImage::Format_RGB32);
    strip.fill(paper);
    // Margins keep every symbol off the first and last column of its slice.
    const int padX = selector == 2 ? 1 : 2;
    // Integer division, so a height of 20 gives 2 rows, and below 16 the margin stays at 1.
    const int padY = std::max(1, height / 8);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    int left = 0;
    for (int i = 0; i < emu::lcd::kIndicatorCount; ++i) {
        const int right = edges[i];
        // A slice runs from `left` up to but not including `right`, and must be wider than 2 *
        // padX. With edges 0 and 12 and padX 2, the box covers columns 2 to 9.
        const QRectF box(left + padX, padY, right - left - 2 * padX, height - 2 * padY);
        const Symbol symbol = MakeSymbol(i);
        const QTransform fit = FitDesign(symbol.design, box);
        painter.save();
        painter.setClipRect(box);
        painter.fillPath(fit.map(symbol.ink), ink);
        // Painted after the ink, since the letter or bars are paper colour laid over the dark box,
        // not a hole in it.
        if (!symbol.knockout.isEmpty()) painter.fillPath(fit.map(symbol.knockout), paper);
        painter.restore();
        left = right;
    }
    // Ends painting while the image is still local, so no painter is active on it when it is
    // returned.
    painter.end();
    return strip;
}

}  // namespace kv::res::display
