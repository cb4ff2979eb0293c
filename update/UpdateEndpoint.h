#pragma once

#include <QString>

namespace kv::update {

// Where the update check asks: scheme, host and optional port, such as
// "https://updates.example.org" or "http://127.0.0.1:8080". The build
// setting KV770LT_UPDATE_ENDPOINT gives it (empty by default); the
// environment variable of the same name, when set, overrides it at run
// time. Empty means that no check is made at all.
QString ConfiguredUpdateEndpoint();

// The endpoint as "scheme://host[:port]" when it is an http or https URL
// with a host and nothing else (no path beyond "/", no query, fragment or
// user name); empty otherwise.
QString NormaliseUpdateEndpoint(const QString& endpoint);

}  // namespace kv::update
