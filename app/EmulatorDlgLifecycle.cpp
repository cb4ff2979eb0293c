// The main window's life: construction, creation (simulator, RAM snapshot,
// reset), initialisation (toolbar, placement) and shut-down.
#include <malloc.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/CCalcrestEmulatorDlg.h"
#include "app/ClientArea.h"
#include "app/CloseRequestFilter.h"
#include "app/EmulatorNames.h"
#include "app/StartUpAhead.h"
#include "app/X11FirstPicture.h"
#include "app/X11FrameWatch.h"
#include "emu/companion/Companion.h"
#include "emu/face/CompanionKeySource.h"
#include "emu/snapshot/SnapshotStore.h"
#include "ui/commands/CommandIds.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/settings/ProfileStore.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/windowing/X11Window.h"
#include "update/CAppUpdateManager.h"

namespace kv::app {

namespace {

constexpr int kKeyFontNameSize = 64;
// How long the frame must stay still before a drag or move counts as ended,
// and how long the monitors must before their change is looked at.
constexpr int kMoveSizeQuietMs = 250;
constexpr int kMonitorSettleMs = 500;
// The longest the show waits for the firmware's first display, and for the
// window manager's answer about the frame.
constexpr int kFirstDisplayLimitMs = 1000;
constexpr int kFrameAnswerLimitMs = 200;

}  // namespace

CCalcrestEmulatorDlg::CCalcrestEmulatorDlg(const EmulatorSetup& setup)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      emu::host::U8Control(setup.bindings),
      emu::face::Keyboard(setup.keys != nullptr ? *setup.keys : emu::face::CompanionKeySource()),
      sim_(setup.bindings.sim),
      ahead_(setup.ahead),
      applicationName_(setup.applicationName),
      profile_(*setup.profile),
      settings_(std::make_unique<ui::settings::ProfileSettings>(profile_, true)),
      hostSettings_(profile_),
      moveSizeEnd_(
          kMoveSizeQuietMs, [this] { OnMoveSizeQuiet(); }, &ui::windowing::x11::PointerButtonHeld),
      monitorsSettle_(kMonitorSettleMs, [this] { OnMonitorsChanged(); }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    client_ = new ClientArea(*this);
    layout->addWidget(client_, 1);
    mainToolBar_ = std::make_unique<ui::toolbar::Calcrest_ToolBar>(client_, commands_);
    RegisterCommands();
    BuildMenuBar();

    monitorList_.RefreshMonitors();
    WatchMonitors();

    if (!setup.snapshotFolder.empty()) {
        emu::snapshot::CalcRamAccess ram{
            [this](std::span<uint8_t, emu::host::CALC_RAM_SIZE> out) {
                return ReadCalcRam(out.data());
            },
            [this](std::span<const uint8_t, emu::host::CALC_RAM_SIZE> in) {
                return WriteCalcRam(in.data());
            }};
        snapshot_ = std::make_unique<emu::snapshot::SnapshotStore>(
            setup.snapshotFolder,
            emu::snapshot::SnapshotStore::Names{GetModelName().toStdU16String(),
                                                applicationName_.toStdU16String()},
            std::move(ram), hostSettings_, SnapshotKeys());
    }

    // The program's own start, with the simulator prepared ahead, starts the
    // calculator here: the firmware runs to its first display while the bars
    // are made and the window is placed. Otherwise it starts at the show.
    if (ahead_ != nullptr) OnCreate();
    OnInitDialog();
    qApp->installEventFilter(this);
    closeRequests_ = std::make_unique<CloseRequestFilter>(*this, [this] {
        closedByPerson_ = true;
        close();
    });
}

CCalcrestEmulatorDlg::~CCalcrestEmulatorDlg() {
    qApp->removeEventFilter(this);
    OnDestroy();
    monitorList_.Clear();
}

QWidget* CCalcrestEmulatorDlg::Client() const { return client_; }

void CCalcrestEmulatorDlg::OnCreate() {
    if (calculatorStarted_ || destroyed_) return;
    calculatorStarted_ = true;
    if (ahead_ != nullptr) ahead_->WaitForSimulator();
    SetUpSimulator(Handle(), ahead_ != nullptr);
    SetOwnerWindow(this);
    if (snapshot_) snapshot_->RestoreMemorySnapshot();
    // Ends any QR display, drops the keys queued so far and starts the
    // calculator afresh on the restored memory.
    ResetAll();
}

kv::emu::snapshot::SnapshotKeySource CCalcrestEmulatorDlg::SnapshotKeys() const {
    if (ahead_ == nullptr) return {};
    return [ahead = ahead_](kv::platform::settings::HostSettings& settings) {
        return ahead->TakeSnapshotKey(settings);
    };
}

void CCalcrestEmulatorDlg::OnInitDialog() {
    if (mainToolBar_) {
        mainToolBar_->CreateBar();
        TopOffset = mainToolBar_->BarHeight();
        mainToolBar_->SetFocusWindow(client_);
        mainToolBar_->CheckButton(ui::commands::ID_TOOLBAR_CAPTUREFRAME, settings_->FRAME != 0);
    }
    startRect_ = settings_->M_DISPPOS;
    RestorePlacement(startRect_);
    SetOwnerWindow(this);
    RefreshCommands();
    client_->setFocus(Qt::OtherFocusReason);
    SetUpUpdateManager();
    StartCheckIfEnabled();
}

bool CCalcrestEmulatorDlg::KeyFontInstalled() const {
    char16_t name[kKeyFontNameSize] = {};
    kv::emu::companion::GetKeyFontName(name, kKeyFontNameSize);
    const QString family = QString::fromUtf16(name);
    return !family.isEmpty() && QFontDatabase::families().contains(family);
}

void CCalcrestEmulatorDlg::OnDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (onClosing_) onClosing_();
    // From here a service that sends to the window returns at once, so the
    // simulator thread never waits for a window that is going away.
    messageWindow_.Close();
    if (ModalDialog != nullptr)
        QMetaObject::invokeMethod(ModalDialog, "close", Qt::QueuedConnection);
    // Everything the shut-down saves in the profile reaches its file in one
    // write, at the end.
    ui::settings::ProfileStore::WriteBatch oneSave(profile_);
    settings_->M_DISPPOS = WindowRect();
    settings_->WriteRect(ui::settings::SETTING_M_DISPPOS);
    StopSimulator();
    // The pop-up display opens again at the next start when it is open now.
    ClosePopupDisplay(false);
    CloseQrWindow();
    CloseKeyLog();
    // The calculator stands still. Its memory is saved first, so the snapshot
    // never waits for the settings file, however large that is.
    // A window closed before its calculator started has nothing to keep,
    // and must not write a blank memory over the snapshot of the last run.
    if (snapshot_ && calculatorStarted_) snapshot_->SaveMemorySnapshot();
    settings_->SaveAll(true);
}

QString CCalcrestEmulatorDlg::MemorySaveFailure() const {
    return snapshot_ ? QString::fromStdString(snapshot_->SaveFailure()) : QString();
}

void CCalcrestEmulatorDlg::closeEvent(QCloseEvent* event) {
    // From the window manager: the close box or the task bar.
    if (event->spontaneous()) closedByPerson_ = true;
    if (ModalDialog != nullptr) ModalDialog->close();
    OnDestroy();
    event->accept();
}

void CCalcrestEmulatorDlg::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    OnWindowMovedOrResized();
}

void CCalcrestEmulatorDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnWindowMovedOrResized();
    OnSize();
}

void CCalcrestEmulatorDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window manager frames the window now; the placement is made again
    // with its frame once the window keeps still.
    moveSizeEnd_.Poke();
    // The picture, and the first time the rest of the start-up, come in the
    // next turn of the event loop: the window goes out to the X server first,
    // and is mapped while they run.
    QTimer::singleShot(0, this, [this] {
        if (!calculatorStarted_) FinishStartUp();
        if (pictureBeforeShow_) {
            // Drawn already: the screen has it, and is not sent it again.
            pictureBeforeShow_ = false;
            OnFirstShown();
            // What the start-up held for a moment (the font configuration's
            // parsing, the pictures' first copies) goes back to the system.
            malloc_trim(0);
            return;
        }
        OnPaint();
    });
}

void CCalcrestEmulatorDlg::ShowWithFirstPicture() {
    // The X window is made here, and mapped only once it has its picture.
    QElapsedTimer clock;
    clock.start();
    const bool framing = app::x11::RequestFrameExtents(*this);
    const app::x11::FrameWatch frameWatch(*this, [this] { startUpWait_.Check(); });
    // The firmware runs to its first display on its own thread from here.
    FinishStartUp();
    if (framing) {
        startUpWait_.Run([this] { return destroyed_ || !x11::FrameExtents(*this).isNull(); },
                         kFrameAnswerLimitMs - static_cast<int>(clock.elapsed()));
    }
    if (!destroyed_) {
        PlaceForFirstPicture();
        // While the firmware runs: the face stretched to the window on a
        // thread, and here the first rendering of the menu bar and the toolbar
        // (the slow one, with the glyphs); the picture with the first display
        // finds both done.
        FitToSize(client_->width(), client_->height() - TopOffset, false);
        PrepareFace(kBackBufferFormat);
        if (mainToolBar_) {
            mainToolBar_->FitToOwner();
            mainToolBar_->Bar()->grab();
        }
        // Not the whole window: the client area would take its first paint
        // for the one on the screen.
        menuBar_->grab();
        startUpWait_.Run([this] { return destroyed_ || LcdUpdateCount > 0; },
                         kFirstDisplayLimitMs - static_cast<int>(clock.elapsed()));
    }
    if (destroyed_) {
        // Closed (a signal) before it was shown: no window will close the loop.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    // Again: the geometry the X server reported meanwhile for the window's
    // earlier sizes is set right before the window is mapped.
    PlaceForFirstPicture();
    DrawPicture();
    pictureBeforeShow_ = true;
    if (x11::Available()) backgroundPicture_ = x11::SetBackgroundPicture(*this, grab().toImage());
    show();
}

void CCalcrestEmulatorDlg::PlaceForFirstPicture() {
    announcedFrame_ = x11::FrameExtents(*this);
    if (!announcedFrame_.isNull()) RestorePlacement(startRect_);
    setWindowTitle(BuildEmulatorTitle());
    if (layout() != nullptr) {
        // The placement's size reaches the layout with the resize event at
        // the show; the picture needs the menu bar and the client area at
        // that size now.
        layout()->invalidate();
        layout()->activate();
    }
}

void CCalcrestEmulatorDlg::FinishStartUp() {
    // A QR-code window opens beside the main window the first time in a run.
    settings_->QRPOS = {};
    settings_->WriteRect(ui::settings::SETTING_QRPOS);
    // Without the key font the key log cannot be opened. Looking it up
    // enumerates the fonts, slow the first time.
    if (mainToolBar_) mainToolBar_->EnableButton(KeyFontInstalled());
    OnCreate();
}

}  // namespace kv::app
