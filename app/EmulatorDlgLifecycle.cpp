// The main window's life: construction, creation (simulator, RAM snapshot,
// reset), initialisation (toolbar, placement) and shut-down.
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include "AppPictures.h"
#include "CCalcrestEmulatorDlg.h"
#include "Calcrest_ToolBar.h"
#include "ClientArea.h"
#include "CommandIds.h"
#include "Companion.h"
#include "CompanionKeySource.h"
#include "EmulatorNames.h"
#include "ProfileSettings.h"
#include "ProfileStore.h"
#include "SnapshotStore.h"
#include "WindowPlacement.h"

namespace {

constexpr int kKeyFontNameSize = 64;

}  // namespace

CCalcrestEmulatorDlg::CCalcrestEmulatorDlg(const EmulatorSetup& setup)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      emu::U8Control(setup.bindings),
      kv::face::Keyboard(kv::face::CompanionKeySource()),
      sim_(setup.bindings.sim),
      applicationName_(setup.applicationName),
      settings_(std::make_unique<ProfileSettings>(true)) {
    setWindowIcon(AppIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    client_ = new ClientArea(*this);
    layout->addWidget(client_, 1);
    mainToolBar_ = std::make_unique<Calcrest_ToolBar>(client_, commands_);
    RegisterCommands();
    BuildMenuBar();

    monitorList_.RefreshMonitors();
    // A QR-code window opens beside the main window the first time in a run.
    settings_->QRPOS = {};
    settings_->WriteRect(SETTING_QRPOS);

    if (!setup.snapshotFolder.empty()) {
        kv::snapshot::CalcRamAccess ram{
            [this](std::span<uint8_t, emu::CALC_RAM_SIZE> out) { return ReadCalcRam(out.data()); },
            [this](std::span<const uint8_t, emu::CALC_RAM_SIZE> in) {
                return WriteCalcRam(in.data());
            }};
        snapshot_ = std::make_unique<kv::snapshot::SnapshotStore>(
            setup.snapshotFolder,
            kv::snapshot::SnapshotStore::Names{GetModelName().toStdU16String(),
                                               applicationName_.toStdU16String()},
            std::move(ram), hostSettings_);
    }

    OnCreate();
    OnInitDialog();
}

CCalcrestEmulatorDlg::~CCalcrestEmulatorDlg() {
    OnDestroy();
    monitorList_.Clear();
}

QWidget* CCalcrestEmulatorDlg::Client() const { return client_; }

void CCalcrestEmulatorDlg::OnCreate() {
    SetUpSimulator(Handle());
    SetOwnerWindow(this);
    if (snapshot_) snapshot_->RestoreMemorySnapshot();
    // Ends any QR display, drops the keys queued so far and starts the
    // calculator afresh on the restored memory.
    ResetAll();
}

void CCalcrestEmulatorDlg::OnInitDialog() {
    if (mainToolBar_) {
        mainToolBar_->CreateBar();
        TopOffset = mainToolBar_->BarHeight();
        mainToolBar_->SetFocusWindow(client_);
        mainToolBar_->CheckButton(ID_TOOLBAR_CAPTUREFRAME, settings_->FRAME != 0);
        // Without the key font the key log cannot be opened.
        mainToolBar_->EnableButton(KeyFontInstalled());
    }
    PlaceWindow();
    SetOwnerWindow(this);
    RefreshCommands();
    client_->setFocus(Qt::OtherFocusReason);
}

bool CCalcrestEmulatorDlg::KeyFontInstalled() const {
    char16_t name[kKeyFontNameSize] = {};
    calcrest::GetKeyFontName(name, kKeyFontNameSize);
    const QString family = QString::fromUtf16(name);
    return !family.isEmpty() && QFontDatabase::families().contains(family);
}

// The stored rectangle (without the frame the window manager adds), or the
// face at its own size, kept inside the primary monitor's work area.
void CCalcrestEmulatorDlg::PlaceWindow() {
    int width = 0;
    int height = 0;
    GetBaseSize(width, height);
    const QSize faceSize(width, height + TopOffset + menuBar_->sizeHint().height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(InitialPlacement(settings_->M_DISPPOS, faceSize,
                                 screen != nullptr ? screen->availableGeometry() : QRect()));
}

void CCalcrestEmulatorDlg::OnDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // From here a service that sends to the window returns at once, so the
    // simulator thread never waits for a window that is going away.
    messageWindow_.Close();
    if (ModalDialog != nullptr)
        QMetaObject::invokeMethod(ModalDialog, "close", Qt::QueuedConnection);
    // Everything the shut-down saves in the profile reaches its file in one
    // write, at the end.
    ProfileStore::WriteBatch oneSave;
    const QRect g = geometry();
    settings_->M_DISPPOS = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    settings_->WriteRect(SETTING_M_DISPPOS);
    StopSimulator();
    // The calculator stands still. Its memory is saved first, so the snapshot
    // never waits for the settings file, however large that is.
    if (snapshot_) snapshot_->SaveMemorySnapshot();
    settings_->SaveAll(true);
}

void CCalcrestEmulatorDlg::closeEvent(QCloseEvent* event) {
    if (ModalDialog != nullptr) ModalDialog->close();
    OnDestroy();
    event->accept();
}

void CCalcrestEmulatorDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    OnPaint();
}
