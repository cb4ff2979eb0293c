#pragma once

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <span>

#include "app/EmulatorSetup.h"
#include "app/EventLoopWait.h"
#include "emu/display/ViewWindow.h"
#include "emu/face/Keyboard.h"
#include "emu/host/U8Control.h"
#include "emu/snapshot/SnapshotStore.h"
#include "platform/messages/MessageReceiver.h"
#include "platform/messages/MessageWindow.h"
#include "ui/commands/CommandDispatcher.h"
#include "ui/settings/ProfileHostSettings.h"
#include "ui/toolwindow/ToolWindowOwner.h"
#include "ui/windowing/MonitorList.h"
#include "ui/windowing/QtMonitorSource.h"
#include "ui/windowing/QuietPeriod.h"
#include "ui/windowing/WindowGeometry.h"

class QDialog;
class QMenu;
class QMenuBar;
class QKeyEvent;
class QPainter;
namespace kv::emu::snapshot {
class SnapshotStore;
}  // namespace kv::emu::snapshot
namespace kv::keylog::window {
class KeylogEditor;
}  // namespace kv::keylog::window
namespace kv::ui::popup {
class DisplayDialog;
}  // namespace kv::ui::popup
namespace kv::ui::qr {
class QRDialog;
}  // namespace kv::ui::qr
namespace kv::ui::settings {
class ProfileSettings;
}  // namespace kv::ui::settings
namespace kv::ui::toolbar {
class Calcrest_ToolBar;
}  // namespace kv::ui::toolbar
namespace kv::ui::toolwindow {
class CCalcrestDialog;
}  // namespace kv::ui::toolwindow
namespace kv::update {
class CAppUpdateManager;
}  // namespace kv::update

namespace kv::app {

class CloseRequestFilter;

class ClientArea;
class StartUpAhead;

// The main window. It is the emulation host itself (simulator control, key
// queue, face and display view) and the receiver of the host's blocking
// sends: each message runs on the user-interface thread while the simulator
// thread waits. Below the menu bar lies the client area: the toolbar across
// its top (TopOffset high) and the calculator face under it, drawn from a
// back buffer of the client area's size.
//
// The class is split by concern: life cycle, drawing, input, messages and
// commands each have a source file of their own.
class CCalcrestEmulatorDlg final : public QWidget,
                                   public emu::host::U8Control,
                                   public emu::face::Keyboard,
                                   public emu::display::ViewWindow,
                                   public platform::messages::MessageReceiver,
                                   public ui::commands::CommandTarget {
  public:
    // Loads the settings and lays out the window. The companion library must
    // be loaded. Show the window afterwards: the first turn of the event
    // loop after that starts the simulator with the firmware, restores the
    // RAM snapshot, resets the calculator and draws the window.
    explicit CCalcrestEmulatorDlg(const EmulatorSetup& setup);
    // Runs the shut-down (as a close does) when the window was never closed.
    ~CCalcrestEmulatorDlg() override;
    // True once a person closed the window (its close box, the window
    // manager's close, Exit), not a signal or the program itself.
    bool ClosedByPerson() const { return closedByPerson_; }
    // Called once, as the shut-down begins (before anything is saved).
    void SetOnClosing(std::function<void()> onClosing) { onClosing_ = std::move(onClosing); }
    // The program's show: the calculator is started and its first display
    // drawn, with the face and the toolbar, before the window is mapped, and
    // on X11 the window is mapped with that picture (and placed with the
    // frame the window manager announced), so its first frame on the screen
    // is the whole window. The first display is waited for a second at most.
    void ShowWithFirstPicture();
    // "<file>: <reason>" when the calculator memory could not be saved at the
    // shut-down; empty when it was (or there was nothing to save).
    QString MemorySaveFailure() const;

    platform::messages::WindowHandle Handle() const { return messageWindow_.Handle(); }
    ui::settings::ProfileSettings& Settings() { return *settings_; }
    ui::toolbar::Calcrest_ToolBar* MainToolBar() const { return mainToolBar_.get(); }
    QWidget* Client() const;

    // --- life cycle -------------------------------------------------------
    // Shut-down: window rectangle, simulator stop, settings, tool windows and
    // the RAM snapshot last. Runs once.
    void OnDestroy();
    // Registers the modal dialog shown now, (dialog, 1) just before its modal
    // loop and (null, 0) right after, and freezes or frees every open tool
    // window with it. A close of the main window ends the dialog first.
    void SetModalDialog(QWidget* dialog, int active);
    // Runs a dialog modally, registered as above; returns its result.
    int RunModalDialog(QDialog& dialog);
    // What a tool window of this window is made with (see CCalcrestDialog).
    ui::toolwindow::ToolWindowOwner AsToolWindowOwner();
    // After a tool window opened: the calculator keeps the keyboard.
    void KeepKeyboardAfterToolOpened();
    // After a tool window closed: the keyboard comes back to the calculator,
    // unless another program holds it.
    void KeepKeyboardAfterToolClosed();

    // --- drawing ----------------------------------------------------------
    // Start-up steps of the first call, monitor check, fit, full redraw.
    void OnPaint();
    // Fit, toolbar and full redraw, without the start-up steps.
    void DrawPicture();
    void RedrawAll();
    void PaintBorderStrips(QImage* dc);
    // Draws the display into dc unless dc shows it already; the rectangle
    // drawn in, empty when nothing was drawn.
    QRect PaintLcd(QImage* dc);
    platform::messages::LRESULT OnEmuLcdUpdate(platform::messages::WPARAM,
                                               platform::messages::LPARAM);
    // Shows the back buffer below the toolbar band.
    void PaintClient(QPainter& painter, const QRect& dirty);
    QImage* ClientImage() override;
    void ClientImageChanged() override;

    // --- size and place ---------------------------------------------------
    // What the window adds to the face: frame and title (dx, dy), menu bar
    // and toolbar band (dy).
    void GetFrameExtents(int& dx, int& dy) const;
    // The window's rectangle, frame included, and setting it.
    RECT WindowRect() const;
    void SetWindowRect(const RECT& rect);
    // Sizes the window to the face fitted to it (forced: one scale).
    void FitWindowToFace(int force);
    void OnSize();
    // The end of a drag or move of the frame: forced fit, trim, rectangle stored.
    void OnExitSizeMove();
    // Smallest (Normal) and largest window, and the face's proportions for
    // the window manager to keep while the frame is dragged.
    void ApplySizeLimits();
    void OnSizeNormal();
    void OnSizeFit();
    // Opens at the stored rectangle, on the monitor that shows it.
    void RestorePlacement(const RECT& stored);
    // Monitors added, removed or changed, once they have settled.
    void OnMonitorsChanged();
    // True from a change of the screens until they have settled and been
    // looked at.
    bool MonitorCheckPending() const { return monitorsSettle_.Pending(); }
    // True until the window has been placed with its frame and keeps still.
    bool PlacementSettling() const { return placementPending_ || moveSizeEnd_.Pending(); }

    // --- input ------------------------------------------------------------
    void OnLButtonDown(POINT point);
    void OnLButtonDblClk(POINT point);
    void OnLButtonUp(POINT point);
    void OnMouseMove(POINT point);
    void OnKeyDown(int32_t virtualKey);
    void OnChar(int32_t character);
    void OnKeyUp(int32_t virtualKey);
    void OnActivate();
    void PressKeyAtPoint(POINT point);
    void PressKeyById(KeyId key);
    void PostPressedKey();
    // A Qt key event as the key-down, key-up and character inputs of the PC
    // keyboard; auto-repeated releases are dropped.
    void HandleKeyEvent(QKeyEvent* event);

    // --- messages ---------------------------------------------------------
    platform::messages::LRESULT HandleMessage(const platform::messages::Message& message) override;
    bool IsReceiverThread() const override;
    void PostToReceiverThread(std::function<void()> task) override;
    // Does nothing; the firmware's notice service still sends it and waits,
    // so a notice ends only once this thread has taken its turn.
    platform::messages::LRESULT OnEmuServiceNotice(platform::messages::WPARAM,
                                                   platform::messages::LPARAM);
    platform::messages::LRESULT OnEmuQrDisplay(platform::messages::WPARAM wParam,
                                               platform::messages::LPARAM lParam);
    // Nothing of ours sends this; it stays so that any sender of the message
    // reads the display memory or the busy flag instead of a silent 0.
    platform::messages::LRESULT OnEmuQueryLcd(platform::messages::WPARAM wParam,
                                              platform::messages::LPARAM lParam);
    // Shows the update notice when the check found a newer version.
    platform::messages::LRESULT OnEmuUpdateResult(platform::messages::WPARAM,
                                                  platform::messages::LPARAM);

    // --- commands ---------------------------------------------------------
    // The command map of the main window: menus, toolbars, tool windows and
    // the key log's context menu all send their commands through it.
    ui::commands::CommandDispatcher& Commands() { return commands_; }
    bool HandlesCommand(int commandId) const override;
    void OnCommand(int commandId) override;
    void UpdateCommandUi(int commandId, ui::commands::CommandUi& ui) const override;
    void CaptureScreen();
    void OnCaptureSettingOuterFrame();
    void OnCaptureSettingZoom(int zoom);
    void OnWindowExit();
    void SyncToolBarChecks(int commandId);
    // Runs the update rules of a menu's items as it opens.
    void OnInitMenuPopup(QMenu* menu);
    // The key log's context menu, whose commands come here.
    QMenu* CreateKeyLogContextMenu(QWidget* parent);
    // Shows the menus and toolbar buttons whose commands have handlers now.
    void RefreshCommands();
    QMenuBar* MenuBar() const { return menuBar_; }

    // --- key log ----------------------------------------------------------
    // Opens the key log when it is closed, else closes it.
    void ToggleKeyLog();
    void CloseKeyLog();
    // Logs a key pressed on the face or the PC keyboard: 1 when the key log
    // took it, 0 when it is closed or full. A full log asks whether to empty
    // it, one question at a time.
    int AppendKeyLog(int32_t id0, int32_t id1);
    platform::messages::LRESULT OnEmuKeyLogClosed(platform::messages::WPARAM,
                                                  platform::messages::LPARAM);
    platform::messages::LRESULT OnEmuKeyLogFull(platform::messages::WPARAM,
                                                platform::messages::LPARAM);
    // One step of the key-log font: direction > 0 larger, < 0 smaller.
    void StepKeyLogFont(int direction);
    // The open key log, null while it is closed.
    keylog::window::KeylogEditor* GetKeyLogWindow() const { return KeyLogWindow; }
    // 1 from a refused key until its question has been answered.
    int GetKeyLogFullPending() const { return KeyLogFullPending; }

    // --- pop-up display and QR-code window --------------------------------
    // Opens the pop-up display (show) or closes it with POPUPDISP stored as 0;
    // nothing when it already is as asked.
    void ShowPopupDisplay(bool show);
    // Closes the pop-up display when it is open; with store, POPUPDISP
    // becomes 0 (the shut-down keeps it, so it opens again at the next start).
    void ClosePopupDisplay(bool store);
    platform::messages::LRESULT OnEmuPopupClosed(platform::messages::WPARAM,
                                                 platform::messages::LPARAM);
    // The user closed the QR-code window: none opens again until the
    // firmware ends its QR display.
    platform::messages::LRESULT OnEmuQrClosed(platform::messages::WPARAM,
                                              platform::messages::LPARAM);
    // Destroys the QR-code window when it is open; QrAllowed stays.
    void CloseQrWindow();
    // The open windows, null while they are closed.
    ui::popup::DisplayDialog* GetPopupDisplay() const { return PopupDisplay; }
    ui::qr::QRDialog* GetQrWindow() const { return QrWindow; }
    // 0 from the user's closing of the QR-code window until the QR display
    // ends.
    int GetQrAllowed() const { return QrAllowed; }

    // --- help and the update check ----------------------------------------
    void OnAppAbout();
    void OnHelpAutoNotification();
    // Creates the update manager with the values of the query.
    void SetUpUpdateManager();
    // Starts a check when OSUPDATE allows it.
    void StartCheckIfEnabled();
    update::CAppUpdateManager* GetUpdateManager() const { return UpdateManager.get(); }
    // 1 from the start of a check until its notice has been shown.
    int GetUpdateNoticePending() const { return UpdateNoticePending; }

    // --- window state -----------------------------------------------------
    // 1 from the first move or resize that the program did not ask for until
    // the frame has been still for a moment (a drag by the user).
    int GetSizing() const { return Sizing; }
    // 1 from a press of Ctrl on the PC keyboard until the next key goes up.
    int GetCtrlDown() const { return CtrlDown; }
    // The modal dialog shown now, null when there is none.
    QWidget* GetModalDialog() const { return ModalDialog; }
    // Display updates handled so far.
    int GetLcdUpdateCount() const { return LcdUpdateCount; }
    // Messages from other threads that wait for this window's event loop;
    // a thread that sent one waits until it is handled.
    int GetQueuedMessages() const { return QueuedMessages; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Simulator, firmware, kept memory and reset; once, in the constructor
    // when the simulator was prepared ahead, else after the show.
    void OnCreate();
    // The start-up after the construction, before the first picture: the
    // QR-code window's place of the last run forgotten, the key-log button's
    // state (by the key font) and OnCreate.
    void FinishStartUp();
    // The start-up steps of the first paint on the screen: the title, and
    // the pop-up display again when it was open at the last exit.
    void OnFirstShown();
    // Places the window with the frame the window manager announced, and
    // lays it out at that size, before its first picture.
    void PlaceForFirstPicture();
    void OnInitDialog();
    // The snapshot's cipher, made ahead for the first use when the start-up
    // began it; empty: the store's own.
    kv::emu::snapshot::SnapshotKeySource SnapshotKeys() const;
    QMargins FrameMargins() const;
    ui::windowing::WindowSize FaceSize();
    void OnWindowMovedOrResized();
    void ForgetQrPlacement();
    void OnMoveSizeQuiet();
    void WatchMonitors();
    bool KeyFontInstalled() const;
    void BuildMenuBar();
    void RegisterCommands();
    void RegisterKeyLogCommands();
    void RegisterPopupCommands();
    void RegisterHelpCommands();
    void RegisterUpdateCommands();

    // The open key log, null while it is closed; owned here.
    keylog::window::KeylogEditor* KeyLogWindow = nullptr;
    // 1 while a key is being added to the key log.
    int KeyLogBusy = 0;
    int KeyLogFullPending = 0;
    // The open tool windows, null while they are closed; owned here.
    ui::popup::DisplayDialog* PopupDisplay = nullptr;
    ui::qr::QRDialog* QrWindow = nullptr;
    std::unique_ptr<update::CAppUpdateManager> UpdateManager;
    int UpdateNoticePending = 0;
    int QrAllowed = 1;
    bool FirstPaint = true;
    int Sizing = 0;
    bool FitInProgress = false;
    int CtrlDown = 0;
    QPointer<QWidget> ModalDialog;
    int LcdUpdateCount = 0;
    // The show's waits for the frame and the first display.
    EventLoopWait startUpWait_;
    std::atomic<int> QueuedMessages{0};

    emu::host::SimApi sim_;
    StartUpAhead* ahead_ = nullptr;  // not owned; null: nothing begun ahead
    QString applicationName_;
    ui::settings::ProfileStore& profile_;
    std::unique_ptr<ui::settings::ProfileSettings> settings_;
    ui::settings::ProfileHostSettings hostSettings_;
    std::unique_ptr<emu::snapshot::SnapshotStore> snapshot_;
    ui::windowing::QtMonitorSource monitorSource_;
    ui::windowing::MonitorList monitorList_{monitorSource_};
    ui::commands::CommandDispatcher commands_;
    std::unique_ptr<ui::toolbar::Calcrest_ToolBar> mainToolBar_;
    QMenuBar* menuBar_ = nullptr;
    ClientArea* client_ = nullptr;
    static constexpr QImage::Format kBackBufferFormat = QImage::Format_RGB32;
    QImage back_;
    emu::host::U8Control::Vram queriedLcd_{};
    bool destroyed_ = false;
    bool closedByPerson_ = false;
    std::function<void()> onClosing_;
    std::unique_ptr<CloseRequestFilter> closeRequests_;
    // The simulator set up, the kept memory restored and the calculator
    // reset (OnCreate).
    bool calculatorStarted_ = false;
    // Placement: the rectangle of the last exit, the frame last asked for,
    // and the frame margins it was asked with.
    RECT startRect_{};
    RECT intendedFrame_{};
    QMargins marginsAtLastPlacement_;
    bool placementPending_ = true;
    // The frame the window manager announced before the window was mapped;
    // the margins until the window has its frame.
    QMargins announcedFrame_;
    // Drawn before the show; the X window's background is that picture
    // until the first paint on the screen.
    bool pictureBeforeShow_ = false;
    bool backgroundPicture_ = false;
    bool placing_ = false;
    bool forwardingKey_ = false;
    ui::windowing::QuietPeriod moveSizeEnd_;
    ui::windowing::QuietPeriod monitorsSettle_;
    bool updateNoticeWaiting_ = false;    // a notice waits for a modal dialog to go
    bool updateNoticeAfterShow_ = false;  // a notice waits for the window's show
    platform::messages::MessageWindow messageWindow_{*this};
};

}  // namespace kv::app
