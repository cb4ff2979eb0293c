/*
 * Builds a fixed-size notice in its constructor and records the user's choice when OK is clicked.
 * The check box says "disable" while the setting and the stored result say "enabled", so the value
 * is inverted once on the way in and once on the way out.
 */
#include "update/AutoOSupdateDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/help/WebAddresses.h"
#include "ui/hyperlink/CUrlLinkedStaticText.h"

namespace kv::update {

AutoOSupdateDlg::AutoOSupdateDlg(bool notificationEnabled, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Auto Notification of Update"));
    // A caption and a close box, nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* available = new QLabel(QStringLiteral("A new update is available."));
    auto* access = new QLabel(QStringLiteral("To access the update page."));
    auto* click = new QLabel(QStringLiteral("click here:"));
    // Created without a parent, like the other widgets here; adding them to the dialog's grid
    // layout makes the dialog their owner.
    link_ = new ui::hyperlink::CUrlLinkedStaticText;
    link_->SetLink(ui::help::WebSiteUrl(), ui::help::WebSiteUrl());
    click->setBuddy(link_);
    disable_ = new QCheckBox(QStringLiteral("Disable Auto Notification of Update."));
    disable_->setChecked(!notificationEnabled);
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &AutoOSupdateDlg::OnBnClickedOk);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 12);
    grid->setVerticalSpacing(10);
    grid->addWidget(available, 0, 0, 1, 2);
    grid->addWidget(access, 1, 0, 1, 2);
    grid->addWidget(click, 2, 0);
    grid->addWidget(link_, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(disable_, 3, 0, 1, 2);
    grid->addWidget(ok_, 4, 0, 1, 2, Qt::AlignHCenter);
    grid->setColumnStretch(1, 1);
    // Fixed, with room for the whole caption in the title bar.
    const QSize size = sizeHint();
    // The size hint is taken after the grid is filled, since it depends on the widgets. The width
    // is at least twice the caption's text width.
    setFixedSize(std::max(size.width(), fontMetrics().horizontalAdvance(windowTitle()) * 2),
                 size.height());
    // Return and Space thus both press OK from the start.
    ok_->setFocus(Qt::OtherFocusReason);
}

void AutoOSupdateDlg::OnBnClickedOk() {
    // Stored before accept() so that the choice is in place when the dialog reports its result.
    // Until then the member holds 1, whatever the constructor was given.
    enableNotification_ = disable_->isChecked() ? 0 : 1;
    accept();
}

}  // namespace kv::update
