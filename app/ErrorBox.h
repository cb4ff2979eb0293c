#pragma once

#include <QString>

namespace kv::app {

// The program's error box, used by the single-instance guard: code
// kErrorAccessDenied shows the system's text for the error number given;
// every other code shows the text for an internal error with the code as
// "0x%08x" on its second line. A reason, when given, comes first: what the
// program could not do, and why.
constexpr int kErrorAccessDenied = 7;
constexpr int kErrorInternal = 8;

void ShowErrorBox(int code, int systemError, const QString& reason = QString());

}  // namespace kv::app
