// The caption of a message box that one of the program's windows shows.
#pragma once

#include <QString>

class QWidget;

namespace kv::platform::messagebox {

/// The title of the outermost window above `parent` (the main window's, for
/// a box from a tool window or a dialog of it), so every box names the
/// program as its main window does; the application's display name when
/// there is no such window or it has no title.
QString MessageBoxCaption(const QWidget* parent);

}  // namespace kv::platform::messagebox
