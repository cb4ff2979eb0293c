#include "app/PlatformPolicy.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>

namespace kv::app {

namespace {

bool XcbPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("*qxcb*")}, QDir::Files).isEmpty();
}

}  // namespace

void ApplyPlatformPolicy() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The menu bar stays in the window: the window's size is the face's plus
    // its menu bar and toolbar. Not asking the desktop for a menu bar of its
    // own also spares the start-up a round trip to the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY") && XcbPluginInstalled()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

}  // namespace kv::app
