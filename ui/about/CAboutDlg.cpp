/*
 * Builds the About box entirely in its constructor: the labels, the link and the OK button go into
 * one grid, and the last step reads the ROM identification and stores it through the settings
 * record. Widgets are created without a parent and become children of the dialog when the grid,
 * which is installed on it, takes them in. The title and ROM text are composed by static functions
 * that need no dialog.
 */
#include "ui/about/CAboutDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui/help/WebAddresses.h"
#include "ui/hyperlink/CUrlLinkedStaticText.h"
#include "ui/settings/ProfileSettings.h"

namespace kv::ui::about {

namespace {

constexpr int kIconSize = 32;

const char* const kNotice =
    "Copyright (c) 2026 the kv-770LT Emulator developers.\n"
    "Free software under the MIT licence: see Help, License.";

}  // namespace

CAboutDlg::CAboutDlg(const Setup& setup, QWidget* parent) : QDialog(parent) {
    setWindowTitle(BuildAboutTitle(setup.modelName));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    product_ = new QLabel(QStringLiteral("%1 Scientific Calculator Emulator").arg(setup.modelName));
    product_->setAlignment(Qt::AlignCenter);
    // Plain text keeps Qt from guessing the format, so a model name or version holding markup
    // characters is shown literally.
    product_->setTextFormat(Qt::PlainText);
    auto* icon = new QLabel;
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    version_ = new QLabel(QStringLiteral("Version") + QLatin1Char(' ') + setup.version);
    version_->setTextFormat(Qt::PlainText);
    notice_ = new QLabel(QString::fromUtf8(kNotice));
    notice_->setTextFormat(Qt::PlainText);
    auto* visit = new QLabel(QStringLiteral("Visit our Education website at:"));
    visit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    link_ = new ui::hyperlink::CUrlLinkedStaticText;
    link_->SetLink(ui::help::WebSiteUrl(), ui::help::WebSiteUrl());
    visit->setBuddy(link_);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The dialog takes exactly the layout's preferred size and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    grid->addWidget(product_, 0, 0, 1, 3);
    // The icon spans rows 1 and 2, beside both the version line and the notice.
    grid->addWidget(icon, 1, 0, 2, 1);
    grid->addWidget(version_, 1, 1, 1, 2);
    grid->addWidget(notice_, 2, 1, 1, 2);
    grid->addWidget(visit, 3, 0, 1, 2);
    grid->addWidget(link_, 3, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(ok, 4, 0, 1, 3, Qt::AlignHCenter);

    // OK is the button Enter presses and holds the focus at first.
    ok->setDefault(true);
    ok->setFocus(Qt::OtherFocusReason);

    RecordRomVersion(setup);
}

QString CAboutDlg::BuildAboutTitle(const QString& modelName) {
    return QStringLiteral("About") + QLatin1Char(' ') + modelName + QLatin1Char(' ') +
           QStringLiteral("Emulator");
}

QString CAboutDlg::FormatRomVersion(const char16_t* part1, const char16_t* part2,
                                    const char16_t* part3) {
    // One arg() call with three strings fills all the places in a single pass, so a "%2" inside
    // the first part would not be replaced. Each part is read up to its zero unit, so it must be
    // terminated.
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf16(part1), QString::fromUtf16(part2), QString::fromUtf16(part3));
}

void CAboutDlg::RecordRomVersion(const Setup& setup) {
    // Calling an empty std::function would throw, and without a settings record there is nowhere
    // to keep the result, so either one missing skips the step.
    if (!setup.readRomVersion || setup.settings == nullptr) return;
    // Zero filling keeps each part terminated as long as the reader leaves the last unit alone: 6,
    // 2 and 4 characters fit.
    char16_t part1[7] = {};
    char16_t part2[3] = {};
    char16_t part3[5] = {};
    setup.readRomVersion(part1, part2, part3);
    // The field is set before the write, because WriteSetting is told only which setting to write,
    // not its text.
    setup.settings->R_VER = FormatRomVersion(part1, part2, part3);
    setup.settings->WriteSetting(ui::settings::SETTING_R_VER);
}

}  // namespace kv::ui::about
