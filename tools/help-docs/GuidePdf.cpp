#include "tools/help-docs/GuidePdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace kv::tools::help_docs {

namespace {

constexpr int kResolution = 300;       // dots per inch of the PDF
constexpr qreal kMarginMm = 20.0;      // on every side of an A4 page
constexpr qreal kFaceHeightMm = 95.0;  // the face picture on the first page
constexpr qreal kMmPerInch = 25.4;
constexpr qreal kBodyPointSize = 10.5;

// Sizes in a text document are in the screen's logical pixels; printing
// scales them to the PDF's dots.
qreal MmToUnits(qreal mm) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    return mm * dpi / kMmPerInch;
}

// Gives every picture of the text its printed size; Markdown has no way to
// say it.
void SizePictures(QTextDocument& document, const QSizeF& faceSize) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            image.setWidth(faceSize.width());
            image.setHeight(faceSize.height());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
        // Pictures stand centred in their own paragraph.
        if (block.text().trimmed() == QString(QChar::ObjectReplacementCharacter)) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(format);
        }
    }
}

}  // namespace

bool WriteGuidePdf(const QString& markdown, const QImage& face, const QString& pdfPath,
                   const QString& title) {
    QPdfWriter writer(pdfPath);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("kv-770LT Emulator"));
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                          QPageLayout::Millimeter);

    QTextDocument document;
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(kBodyPointSize);
    document.setDefaultFont(body);
    document.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; }"));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("face.png")), face);
    document.setMarkdown(markdown);
    const qreal faceHeight = MmToUnits(kFaceHeightMm);
    SizePictures(document,
                 QSizeF(faceHeight * face.width() / std::max(1, face.height()), faceHeight));
    // Tables with thin grid lines and a little room in each cell.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (!frame->frameFormat().isTableFormat()) continue;
        QTextTableFormat table = frame->frameFormat().toTableFormat();
        table.setBorder(1);
        table.setPadding(0);
        table.setCellPadding(MmToUnits(1.0));
        table.setCellSpacing(0);
        table.setBorderBrush(Qt::gray);
        frame->setFrameFormat(table);
    }
    // Without a page size of its own the text is laid out on the PDF's pages,
    // in its dots, and numbered.
    document.print(&writer);
    return QFile::exists(pdfPath) && QFile(pdfPath).size() > 0;
}

}  // namespace kv::tools::help_docs
