/*
 * Reads the language and the kernel version through Qt and reduces both to short, checked forms,
 * with a fixed fallback for what does not match.
 */
#include "update/SystemInfo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

namespace kv::update {

namespace {

constexpr int kLinuxOsCode = 2;

}  // namespace

QString GetSystemLanguage() {
    const QString code =
        QLocale::languageToCode(QLocale::system().language(), QLocale::ISO639Part1);
    static const QRegularExpression letters(QStringLiteral("^[a-z]{2,3}$"));
    // Only two or three lowercase letters pass; a code such as "C" becomes empty.
    return letters.match(code).hasMatch() ? code : QString();
}

QString GetOsVersionString() {
    QString text = QSysInfo::kernelType();
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    static const QRegularExpression majorMinor(QStringLiteral("^(\\d{1,4})\\.(\\d{1,4})"));
    // "6.1.0-13-amd64" gives 6 and 1; a version without a dot does not match and gives 0.0.
    const QRegularExpressionMatch match = majorMinor.match(QSysInfo::kernelVersion());
    const int major = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int minor = match.hasMatch() ? match.captured(2).toInt() : 0;
    return QStringLiteral("%1 %2.%3").arg(text).arg(major).arg(minor);
}

int GetOsCode() { return kLinuxOsCode; }

}  // namespace kv::update
