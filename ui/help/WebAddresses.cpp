/*
 * Joins https, the host literal from the KV770LT_WEB_HOST macro and a fixed path into complete
 * addresses.
 */
#include "ui/help/WebAddresses.h"

namespace kv::ui::help {

namespace {

QString HostUrl() { return QStringLiteral("https://") + QStringLiteral(KV770LT_WEB_HOST); }

}  // namespace

QString ManualUrl() { return HostUrl() + QStringLiteral("/manual/calc/"); }

QString WebSiteUrl() { return HostUrl() + QLatin1Char('/'); }

}  // namespace kv::ui::help
