#pragma once

#include <QString>

namespace kv::update {

// What the update check tells the server about the system it runs on.

// The ISO 639 code of the system locale's language ("en", "ja"); empty when
// the locale names no language (the C locale).
QString GetSystemLanguage();

// The system and its version for the user agent: the kernel's name and its
// major and minor version, "Linux 6.1"; 0.0 when the version cannot be read.
// Nothing finer (no distribution, no build, no host name) is sent.
QString GetOsVersionString();

// The update query's code of the system: 2 for Linux (1 was Windows).
int GetOsCode();

}  // namespace kv::update
