// The strict check that a web address must pass before the desktop is asked
// to open it.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace kv::platform::urlopen {

/// The longest web address that is handed over, in characters.
inline constexpr int kMaxWebAddressLength = 2048;

/// The address as a URL when it is an absolute http or https address with a
/// host, at most kMaxWebAddressLength characters long, without spaces or
/// control characters and not starting with "-"; nothing otherwise, with a
/// short reason in `why` when it is given.
std::optional<QUrl> CheckWebAddress(const QString& address, QString* why = nullptr);

}  // namespace kv::platform::urlopen
