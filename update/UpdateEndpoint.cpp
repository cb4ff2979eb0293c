/*
 * Picks the configured endpoint, from the environment or else the build setting, and reduces it to
 * a bare scheme, host and port; whatever does not fit that form becomes an empty string.
 */
#include "update/UpdateEndpoint.h"

#include <QLoggingCategory>
#include <QUrl>

namespace kv::update {

namespace {

Q_LOGGING_CATEGORY(lcUpdate, "kv.update")

}  // namespace

QString NormaliseUpdateEndpoint(const QString& endpoint) {
    const QUrl url(endpoint.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    const bool webScheme = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool onlyHostAndPort = !url.host().isEmpty() && url.userInfo().isEmpty() &&
                                 (url.path().isEmpty() || url.path() == QLatin1String("/")) &&
                                 !url.hasQuery() && !url.hasFragment();
    if (!url.isValid() || !webScheme || !onlyHostAndPort) return {};
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

QString ConfiguredUpdateEndpoint() {
    const char* const name = "KV770LT_UPDATE_ENDPOINT";
    // A variable that is set but empty still wins over the build setting, and so turns the check
    // off.
    const QString configured = qEnvironmentVariableIsSet(name)
                                   ? qEnvironmentVariable(name)
                                   : QStringLiteral(KV770LT_UPDATE_ENDPOINT);
    // Blank means switched off, so it returns before the warning, which is kept for a refused
    // value.
    if (configured.trimmed().isEmpty()) return {};
    const QString endpoint = NormaliseUpdateEndpoint(configured);
    if (endpoint.isEmpty())
        qCWarning(lcUpdate) << "no update check: the endpoint is not scheme://host[:port]";
    return endpoint;
}

}  // namespace kv::update
