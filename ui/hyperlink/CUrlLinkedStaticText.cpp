/*
 * Paints a link and opens its address on a mouse press or key. TextRect is the shared measure:
 * painting, the size hint, the cursor shape and the press test use it, so the visible text and the
 * active area agree. Mouse and keyboard both end in OpenLink.
 */
#include "ui/hyperlink/CUrlLinkedStaticText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "platform/urlopen/UrlOpener.h"

namespace kv::ui::hyperlink {

CUrlLinkedStaticText::CUrlLinkedStaticText(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // the cursor follows the text, not the control
    // Focus comes by Tab only; a click opens the link without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover, false);
}

void CUrlLinkedStaticText::SetLink(const QString& text, const QString& url) {
    linkText_ = text;
    url_ = url;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QFont CUrlLinkedStaticText::LinkFont() const {
    QFont font = this->font();  // the dialog's font, underlined
    font.setUnderline(true);
    return font;
}

QRect CUrlLinkedStaticText::TextRect() const {
    // Measured with the same underlined font that paintEvent uses; another font would shift the
    // clickable area away from the text.
    const QFontMetrics metrics(LinkFont());
    return QRect(0, 0, metrics.horizontalAdvance(linkText_), metrics.height());
}

QSize CUrlLinkedStaticText::sizeHint() const { return TextRect().size(); }

void CUrlLinkedStaticText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(LinkFont());
    painter.setPen(QColor::fromRgb(kLinkColor));
    const QRect text = TextRect();
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, linkText_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = text;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CUrlLinkedStaticText::mouseMoveEvent(QMouseEvent* event) {
    // A layout may make the control larger than its text, so the position is tested on every move.
    setCursor(TextRect().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                               : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void CUrlLinkedStaticText::leaveEvent(QEvent* event) {
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void CUrlLinkedStaticText::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && TextRect().contains(event->position().toPoint()))
        OpenLink();
    QWidget::mousePressEvent(event);
}

void CUrlLinkedStaticText::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenLink();
            // Returning here keeps the key from the base class, which would ignore it and let it
            // travel on to the dialog, where Enter presses the default button.
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void CUrlLinkedStaticText::OpenLink() {
    platform::urlopen::UrlOpener::OpenWebAddress(url_, window());
}

}  // namespace kv::ui::hyperlink
