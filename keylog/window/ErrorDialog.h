#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kv::keylog::window {

// A small modal question with the error icon, a text and the answers "&Yes"
// (the default, also Enter) and "&No" (also Esc and the close box), in a
// window captioned "Error"; Enter on a button that has the keyboard focus
// answers with that button. exec() gives Accepted for Yes and Rejected for No.
class ErrorDialog final : public QDialog {
  public:
    ErrorDialog(QWidget* parent, const QString& text);

    QLabel* MessageLabel() const { return message_; }
    QLabel* IconLabel() const { return icon_; }
    QPushButton* YesButton() const { return yes_; }
    QPushButton* NoButton() const { return no_; }

  private:
    QLabel* icon_;
    QLabel* message_;
    QPushButton* yes_;
    QPushButton* no_;
};

// The question asked when a key no longer fits into the key log.
inline constexpr char kKeyLogFullText[] =
    "No more key logs can be added.\nDelete all current key logs?";

}  // namespace kv::keylog::window
