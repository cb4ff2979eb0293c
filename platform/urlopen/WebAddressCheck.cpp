/*
 * Puts an address through a chain of tests and stops at the first that fails, whose reason goes to
 * the caller. The plain text tests come before the parsing, so QUrl sees only text of limited
 * length without blanks.
 */
#include "platform/urlopen/WebAddressCheck.h"

namespace kv::platform::urlopen {

namespace {

bool HasSpaceOrControl(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

std::optional<QUrl> Refuse(QString* why, const char* reason) {
    if (why != nullptr) *why = QString::fromLatin1(reason);
    return std::nullopt;
}

}  // namespace

std::optional<QUrl> CheckWebAddress(const QString& address, QString* why) {
    if (address.isEmpty()) return Refuse(why, "the address is empty");
    if (address.size() > kMaxWebAddressLength) return Refuse(why, "the address is too long");
    // A leading '-' could be taken as an option by the program that opens it.
    if (address.startsWith(QLatin1Char('-'))) return Refuse(why, "the address starts with '-'");
    if (HasSpaceOrControl(address))
        return Refuse(why, "the address holds spaces or control characters");
    // StrictMode rejects malformed input that the default tolerant mode would repair.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return Refuse(why, "the address is not a valid URL");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return Refuse(why, "only http and https addresses are opened");
    // "http:page" parses as a valid URL with a path alone, so the host needs its own test.
    if (url.host().isEmpty()) return Refuse(why, "the address names no host");
    return url;
}

}  // namespace kv::platform::urlopen
