// A settings file that cannot be written: the file named with the reason,
// the old file as it was, and the report gone once a write succeeds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "ui/settings/FileProfileStore.h"

namespace kv::ui::settings {

namespace {

// An unreadable file and an empty one both give an empty array, so the test first makes sure that
// the old contents are not empty. Otherwise two failed reads would compare as equal.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileProfileStoreSave, AFailedWriteIsNamedWithItsReasonAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::function<bool(const QString& folder)> block;  // false: cannot block here
        std::function<bool(const QString& folder)> unblock;
        const char* reason;
    };
    const Case cases[] = {
        {"a file where the folder belongs",
         [](const QString& f) {
             // The rename has to come first: a folder cannot be opened for writing, so the plain
             // file can only be created once the name is free. The folder's contents survive under
             // the ".kept" name.
             QFile file(f);
             return QDir().rename(f, f + QStringLiteral(".kept")) &&
                    file.open(QIODevice::WriteOnly);
         },
         [](const QString& f) {
             // The plain file goes first, because QDir::rename does not replace an existing
             // target.
             return QFile::remove(f) && QDir().rename(f + QStringLiteral(".kept"), f);
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.path() + QStringLiteral("/CALCREST");
        const QString path = folder + QStringLiteral("/app.conf");
        FileProfileStore store(path, QStringLiteral("kv-770LT"));
        store.WriteProfileInt(QStringLiteral("FRAME"), 1);
        store.Commit();
        ASSERT_EQ(store.SaveFailure(), QString());
        const QByteArray before = Contents(path);
        ASSERT_FALSE(before.isEmpty());

        ASSERT_TRUE(c.block(folder));
        // The value has to differ from the stored 1, so that this commit has something to write
        // and runs into the blocked folder.
        store.WriteProfileInt(QStringLiteral("FRAME"), 0);
        store.Commit();
        EXPECT_TRUE(store.SaveFailure().startsWith(path + QStringLiteral(": ")))
            << store.SaveFailure().toStdString();
        EXPECT_TRUE(store.SaveFailure().contains(QString::fromLatin1(c.reason)))
            << store.SaveFailure().toStdString();

        ASSERT_TRUE(c.unblock(folder));
        EXPECT_EQ(Contents(path), before) << "the old file is as it was";
        // No value is written again here. The commit can only put FRAME=0 into the file if the
        // store kept the change from the failed save.
        store.Commit();
        EXPECT_EQ(store.SaveFailure(), QString()) << "the next save wrote the change";
        EXPECT_TRUE(Contents(path).contains("FRAME=0"));
    }
}

}  // namespace

}  // namespace kv::ui::settings
