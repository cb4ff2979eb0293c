#pragma once

#include <QWidget>

namespace kv::app {

class CCalcrestEmulatorDlg;

// The main window's client area: shows the back buffer and hands mouse
// events to the main window. It holds the keyboard focus of the window; the
// main window takes every key before any widget does, Tab, Enter and Esc
// included.
class ClientArea final : public QWidget {
  public:
    explicit ClientArea(CCalcrestEmulatorDlg& owner);

  protected:
    bool focusNextPrevChild(bool) override { return false; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    CCalcrestEmulatorDlg& owner_;
};

}  // namespace kv::app
