#include "ui/help/WebAddresses.h"

namespace {

QString HostUrl() { return QStringLiteral("https://") + QStringLiteral(KV770LT_WEB_HOST); }

}  // namespace

QString ManualUrl() { return HostUrl() + QStringLiteral("/manual/calc/"); }

QString WebSiteUrl() { return HostUrl() + QLatin1Char('/'); }
