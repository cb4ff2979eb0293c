#pragma once

#include <QString>
#include <optional>

namespace kv::app {

// Why a folder cannot hold the single-instance lock: the text for the user
// and the system's error number behind it (EACCES when another user's
// folder or file stands in the way).
struct FolderProblem {
    QString text;
    int systemError = 0;
};

// Makes sure `path` is a folder that only this user can reach, ready to hold
// the lock: made on first use (with its missing parents, mode 0700), a real
// folder (not a link) that belongs to this user, and closed to others when
// they could reach it. The path, or nothing with `problem` saying why.
std::optional<QString> PrivateFolder(const QString& path, FolderProblem& problem);

}  // namespace kv::app
