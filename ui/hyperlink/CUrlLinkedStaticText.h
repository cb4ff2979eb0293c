#pragma once

#include <QString>
#include <QWidget>

namespace kv::ui::hyperlink {

// A line of text that is a web link: painted underlined in pure blue at the
// top left of the control, with the hand cursor only while the mouse is over
// the text. Pressing the left button on the text (not merely inside the
// control) opens the address through the URL opener, at once on the press;
// with the keyboard focus, Enter or Space opens it too.
class CUrlLinkedStaticText : public QWidget {
  public:
    explicit CUrlLinkedStaticText(QWidget* parent = nullptr);

    // The painted text and the address it opens; owners give both.
    void SetLink(const QString& text, const QString& url);
    const QString& LinkText() const { return linkText_; }
    const QString& Url() const { return url_; }

    // The painted text's rectangle from the top left; a press at x = width()
    // or y = height() of it is outside.
    QRect TextRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr QRgb kLinkColor = 0xFF0000FF;  // red 0, green 0, blue 255

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QFont LinkFont() const;
    void OpenLink();

    QString url_;
    QString linkText_;
};

}  // namespace kv::ui::hyperlink
