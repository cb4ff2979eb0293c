/*
 * Turns plain text into RTF: the text is cut at blank lines, line breaks inside a paragraph become
 * spaces, and each paragraph is escaped before it goes into its own group, so its braces cannot
 * upset the RTF's. The result is pure ASCII.
 */
#include "tools/help-docs/LicenceRtf.h"

#include <QStringList>

namespace kv::tools::help_docs {

namespace {

// RTF's own characters escaped; anything past ASCII as a Unicode escape.
QByteArray Escaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

}  // namespace

QByteArray LicenceToRtf(const QString& text) {
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\n"
        "\\f0\\fs20\n";
    const QStringList paragraphs = text.trimmed().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QString joined = paragraphs[i].simplified();
        rtf += i == 0 ? "{\\pard\\sa200\\b " + Escaped(joined) + "\\b0\\par}\n"
                      : "{\\pard\\sa200 " + Escaped(joined) + "\\par}\n";
    }
    rtf += "}\n";
    return rtf;
}

}  // namespace kv::tools::help_docs
