#include "keylog/window/ErrorDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kv::keylog::window {

ErrorDialog::ErrorDialog(QWidget* parent, const QString& text)
    // A caption with a close box only: the question cannot be minimised or resized.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      icon_(new QLabel(this)),
      message_(new QLabel(text, this)),
      yes_(new QPushButton(QStringLiteral("&Yes"), this)),
      no_(new QPushButton(QStringLiteral("&No"), this)) {
    setWindowTitle(QStringLiteral("Error"));
    setModal(true);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                         .pixmap(iconSize, iconSize));
    icon_->setAlignment(Qt::AlignTop);
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Enter answers with the button that has the keyboard focus, Yes at
    // first: a user who tabs to No and presses Enter keeps the log.
    yes_->setDefault(true);
    yes_->setAutoDefault(true);
    no_->setAutoDefault(true);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(icon_);
    textRow->addSpacing(12);
    textRow->addWidget(message_, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(yes_);
    buttonRow->addSpacing(24);
    buttonRow->addWidget(no_);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(textRow);
    layout->addSpacing(16);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    yes_->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv::keylog::window
