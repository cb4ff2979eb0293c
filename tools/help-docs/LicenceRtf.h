#pragma once

#include <QByteArray>
#include <QString>

namespace kv::tools::help_docs {

// The licence text as an RTF document: one paragraph for each block of lines
// between blank lines, the first line (the licence's name) in bold.
QByteArray LicenceToRtf(const QString& text);

}  // namespace kv::tools::help_docs
