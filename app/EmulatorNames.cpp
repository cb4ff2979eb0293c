/*
 * Supplies the program's fixed names and version text; the window title is built from the model
 * name and changes with it.
 */
#include "app/EmulatorNames.h"

namespace kv::app {

QString GetModelName() { return QStringLiteral("kv-770LT"); }

QString BuildEmulatorTitle() {
    return GetModelName() + QLatin1Char(' ') + QStringLiteral("Emulator");
}

QString GetVersionString() { return QStringLiteral("01.00.0000.") + QStringLiteral("0000"); }

QString SingleInstanceName() { return QStringLiteral("TOVAK kv-RX Emulator"); }

}  // namespace kv::app
