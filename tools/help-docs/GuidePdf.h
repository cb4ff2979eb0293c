#pragma once

#include <QImage>
#include <QString>

namespace kv::tools::help_docs {

// Writes the Markdown text as an A4 PDF. Every picture the text names as
// "face.png" is `face`, drawn 95 mm high. False when the PDF cannot be
// written.
bool WriteGuidePdf(const QString& markdown, const QImage& face, const QString& pdfPath,
                   const QString& title);

}  // namespace kv::tools::help_docs
