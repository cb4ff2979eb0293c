#pragma once

#include <QDialog>
#include <functional>

class QLabel;
namespace kv::ui::hyperlink {
class CUrlLinkedStaticText;
}  // namespace kv::ui::hyperlink
namespace kv::ui::settings {
class ProfileSettings;
}  // namespace kv::ui::settings

namespace kv::ui::about {

// The About box: the program's name and version, the notice and a link to
// the product's web site. Opening it reads the firmware's ROM identification
// and records it as R_VER.
class CAboutDlg : public QDialog {
  public:
    // Fills the three parts of the ROM identification: buffers of 7, 3 and 5
    // units.
    using RomVersionReader = std::function<void(char16_t*, char16_t*, char16_t*)>;

    struct Setup {
        QString modelName;  // "kv-770LT"
        QString version;    // the program version, 01.00.0000.0000
        RomVersionReader readRomVersion;
        // The main window's settings record: R_VER is set there and written
        // at once, so the record's save at exit keeps the new text.
        ui::settings::ProfileSettings* settings = nullptr;
    };

    explicit CAboutDlg(const Setup& setup, QWidget* parent = nullptr);

    static QString BuildAboutTitle(const QString& modelName);
    // "%s %s %s" of the three parts.
    static QString FormatRomVersion(const char16_t* part1, const char16_t* part2,
                                    const char16_t* part3);

    QLabel* ProductLine() const { return product_; }
    QLabel* VersionLine() const { return version_; }
    QLabel* Notice() const { return notice_; }
    ui::hyperlink::CUrlLinkedStaticText* AboutLink() const { return link_; }

  private:
    void RecordRomVersion(const Setup& setup);

    QLabel* product_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* notice_ = nullptr;
    ui::hyperlink::CUrlLinkedStaticText* link_ = nullptr;
};

}  // namespace kv::ui::about
