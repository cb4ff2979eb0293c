#include "app/CCalcrestEmulatorApp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QSessionManager>
#include <optional>
#include <string>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/EmulatorNames.h"
#include "app/ExitSignals.h"
#include "app/ExtensionArrowStyle.h"
#include "app/FontWarmUp.h"
#include "app/IconPaintedAhead.h"
#include "app/PlatformPolicy.h"
#include "app/PrefetchedSkinKeys.h"
#include "app/SingleInstanceGuard.h"
#include "app/StartUpAhead.h"
#include "emu/companion/Companion.h"
#include "emu/host/DefaultBindings.h"
#include "emu/snapshot/SnapshotFolder.h"
#include "platform/urlopen/UrlOpener.h"
#include "res/app/AppPictures.h"
#include "ui/settings/FileProfileStore.h"
#include "ui/settings/ProfileHostSettings.h"

namespace kv::app {

namespace {

void RegisterKeyFont() {
    const QString path = QString::fromStdString(emu::companion::KeyFontPath());
    if (!path.isEmpty() && QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
}

// With KV770LT_OPEN_LOG naming a file, every link or document the program
// would hand to the desktop is appended to that file, one URL a line, and
// nothing is opened: for tests of the real program, and for finding out
// what a desktop was asked to open.
void RecordOpensIfAsked() {
    const QString log = qEnvironmentVariable("KV770LT_OPEN_LOG");
    if (log.isEmpty()) return;
    platform::urlopen::UrlOpener::SetOpenFunction([log](const QUrl& url) {
        QFile file(log);
        if (!file.open(QIODevice::Append)) return false;
        return file.write(url.toString(QUrl::FullyEncoded).toUtf8() + '\n') > 0;
    });
}

// What the closing window and the settings store could not save, each with
// its reason.
QStringList FailedSaves(const CCalcrestEmulatorDlg& window,
                        const ui::settings::FileProfileStore& profile) {
    QStringList failed;
    const QString memory = window.MemorySaveFailure();
    if (!memory.isEmpty()) failed << QStringLiteral("Calculator memory: ") + memory;
    if (!profile.SaveFailure().isEmpty())
        failed << QStringLiteral("Settings: ") + profile.SaveFailure();
    return failed;
}

// What could not be saved, told once the window is gone. The files saved
// before stay as they were.
void TellOfFailedSaves(const QStringList& failures) {
    QMessageBox::warning(
        nullptr, BuildEmulatorTitle(),
        QStringLiteral("The emulator could not save everything as it closed:\n\n%1\n\nWhat was "
                       "saved before is kept.")
            .arg(failures.join(QStringLiteral("\n\n"))));
}

}  // namespace

int CCalcrestEmulatorApp::InitInstance(int argc, char** argv) {
    ApplyPlatformPolicy();
    const std::jthread fonts = WarmUpFontConfiguration();
    // The key tests are only called once the simulator runs, after the
    // companion library has been loaded.
    const emu::host::HostBindings bindings =
        emu::host::DefaultHostBindings(&emu::companion::IsResetKey, &emu::companion::IsBreakKey);
    StartUpAhead ahead(bindings);
    QApplication app(argc, argv);
    // The menu bar's extension arrow would otherwise load every image plug-in.
    QApplication::setStyle(new ExtensionArrowStyle(QApplication::style()->name()));
    const std::jthread fontDatabase = WarmUpFontDatabase();
    QApplication::setWindowIcon(IconPaintedAhead(&res::app::AppIconPictures));
    RecordOpensIfAsked();

    // The application name (the executable's) names the profile file.
    const QString applicationName = QCoreApplication::applicationName();
    const QString profilePath = ui::settings::FileProfileStore::DefaultPath(applicationName);
    ui::settings::FileProfileStore profile(profilePath, GetModelName());
    ahead.StartSnapshotKey(ui::settings::ProfileHostSettings(profile).SnapshotPassword());

    const QString title = BuildEmulatorTitle();
    const std::optional<std::string> snapshotFolder = emu::snapshot::SnapshotFolder::DefaultPath();
    // The lock lies beside the data it keeps to one copy, found as the data
    // is: a start with another runtime folder or temporary folder still
    // finds the running copy.
    QStringList guardedFolders{QFileInfo(profilePath).absolutePath()};
    if (snapshotFolder) guardedFolders << QString::fromStdString(*snapshotFolder);
    SingleInstanceGuard guard;
    // Answering a later copy waits until there is a window to raise.
    if (guard.Acquire(SingleInstanceName(), title, guardedFolders,
                      SingleInstanceGuard::Serving::Later) == 0)
        return guard.HeldElsewhere() ? 0 : 1;

    std::string error;
    if (!emu::companion::Load(error)) {
        QMessageBox::critical(nullptr, QStringLiteral("ERROR"), QString::fromStdString(error));
        return 1;
    }
    PrefetchedSkinKeys keys;
    keys.Start();

    EmulatorSetup setup{bindings, applicationName, snapshotFolder.value_or(std::string()),
                        &profile};
    setup.ahead = &ahead;
    setup.keys = &keys;
    // A signal or the session's end closes the window as the user does, so
    // the settings, the window's place and the calculator's memory are kept.
    CCalcrestEmulatorDlg* mainWindow = nullptr;
    auto closeMainWindow = [&mainWindow] {
        if (mainWindow != nullptr)
            mainWindow->close();
        else
            QCoreApplication::quit();
    };
    ExitSignals exitSignals(closeMainWindow);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&closeMainWindow](QSessionManager&) { closeMainWindow(); });
    int result = 0;
    QStringList failedSaves;
    bool closedByPerson = false;
    {
        CCalcrestEmulatorDlg window(setup);
        mainWindow = &window;
        window.SetOnClosing([&guard] { guard.StopRaising(); });
        // The key log's button shows whether the key font is there, so the
        // font is added before the window's first picture.
        RegisterKeyFont();
        window.ShowWithFirstPicture();
        guard.ServeRaiseRequests();
        result = QApplication::exec();
        mainWindow = nullptr;
        // Saved and gone from the screen (the shut-down runs once): a new
        // copy may start now, without waiting for the rest of the teardown.
        window.OnDestroy();
        guard.Release();
        closedByPerson = window.ClosedByPerson();
        failedSaves = FailedSaves(window, profile);
    }
    // Standard error has had each failure already; a person is told too.
    if (closedByPerson && !failedSaves.isEmpty()) TellOfFailedSaves(failedSaves);
    return result;
}

}  // namespace kv::app
