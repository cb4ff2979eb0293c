#pragma once

#include <QDialog>

namespace kv::ui::hyperlink {
class CUrlLinkedStaticText;
}  // namespace kv::ui::hyperlink

class QCheckBox;
class QPushButton;

namespace kv::update {

// The notice that a newer version exists: a link to the product's web site
// and a box that switches the automatic notification off. OK stores the
// choice (IsNotificationEnabled); Esc and the close box store nothing.
class AutoOSupdateDlg : public QDialog {
  public:
    // `notificationEnabled`: the setting now; the box starts ticked when it
    // is off.
    explicit AutoOSupdateDlg(bool notificationEnabled, QWidget* parent = nullptr);

    // 0 when the box was ticked at OK, 1 otherwise.
    int IsNotificationEnabled() const { return enableNotification_; }

    QCheckBox* DisableBox() const { return disable_; }
    QPushButton* OkButton() const { return ok_; }
    ui::hyperlink::CUrlLinkedStaticText* Link() const { return link_; }

  private:
    void OnBnClickedOk();

    ui::hyperlink::CUrlLinkedStaticText* link_ = nullptr;
    QCheckBox* disable_ = nullptr;
    QPushButton* ok_ = nullptr;
    int enableNotification_ = 1;
};

}  // namespace kv::update
