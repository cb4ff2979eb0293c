#pragma once

#include <QString>
#include <optional>

// The folder that holds the single-instance lock and its socket: one that
// only this user can reach. It is $XDG_RUNTIME_DIR when that is set, else a
// folder of our own in the temporary folder, made on first use. Either must
// be a real folder (not a link) that belongs to this user; a folder of ours
// that others could reach is closed to them (mode 0700). Nothing, with
// `error` saying why for the user, when no such folder can be had.
std::optional<QString> PrivateRuntimeFolder(QString& error);
