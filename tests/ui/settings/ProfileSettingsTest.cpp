/*
 * Checks how the settings record is loaded from a profile store and saved back, which ids write
 * nothing, and when a save reaches lasting storage. Most tests use a store in memory that logs
 * writes and syncs; two go through a real file in a temporary folder. A save passes its values to
 * the store's write calls and ends with one sync, which an open WriteBatch holds back until it is
 * destroyed. Tables of member pointers tie fields to their profile names, so the same loops can
 * fill, save and compare them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <utility>

#include "ui/settings/FileProfileStore.h"
#include "ui/settings/ProfileHostSettings.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/settings/ProfileStore.h"

namespace kv::ui::settings {

namespace {

// A profile in memory that remembers every name written, in order, and how
// many names had been written at each sync of lasting storage.
class RecordingStore final : public ProfileStore {
  public:
    // Asking contains() first tells a stored 0 from a missing name; only a missing name gives the
    // default.
    int GetProfileInt(const QString& name, int def) const override {
        return ints.contains(name) ? ints[name] : def;
    }
    void WriteProfileInt(const QString& name, int value) override {
        ints[name] = value;
        // A name is logged at each write, even if its value is the same as before, so the tests
        // can count repeated saves.
        written.push_back(name.toStdString());
    }
    QString GetProfileString(const QString& name, const QString& def) const override {
        return texts.contains(name) ? texts[name] : def;
    }
    void WriteProfileString(const QString& name, const QString& value) override {
        texts[name] = value;
        written.push_back(name.toStdString());
    }
    QMap<QString, int> ints;
    QMap<QString, QString> texts;
    std::vector<std::string> written;
    std::vector<std::size_t> syncedAt;

  protected:
    // The number of names written so far marks where the sync fell: an entry of 4 means that it
    // came after the fourth name and before a fifth.
    void Sync() override { syncedAt.push_back(written.size()); }
};

class ProfileSettingsTest : public ::testing::Test {
  protected:
    // Each test gets a fixture of its own, so the profile starts empty and the log starts at zero.
    RecordingStore store;
};

TEST_F(ProfileSettingsTest, FreshProfileHoldsTheDefaults) {
    ProfileSettings s(store, true);
    EXPECT_EQ(s.OSUPDATE, 1);
    EXPECT_EQ(s.CAPTZOOM, 1);
    EXPECT_EQ(s.QR_ZOOM, 1);
    EXPECT_EQ(s.KEYLOGFONT, 24);
    EXPECT_EQ(s.POPUPDISP, 0);
    EXPECT_EQ(s.SIZE_MAXZOOM, 0);
    for (const RECT& r : {s.M_DISPPOS, s.DISPPOS, s.QRPOS, s.KEYLOGPOS}) EXPECT_EQ(r, RECT{});
    EXPECT_TRUE(s.R_VER.isEmpty());
    // Loading takes the defaults without storing them: a profile that was only read stays empty.
    EXPECT_TRUE(store.written.empty());
}

// The font size is accepted from 6 to 72, both included. A value outside gives the default 24 and
// not the nearest limit: 73 becomes 24, not 72. The other two settings come back as stored, even a
// zoom of 0.
TEST_F(ProfileSettingsTest, OnlyKeyLogFontIsRangeChecked) {
    struct Case {
        const char* name;
        int id;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {"KEYLOGFONT", SETTING_KEYLOGFONT, 5, 24},  {"KEYLOGFONT", SETTING_KEYLOGFONT, 6, 6},
        {"KEYLOGFONT", SETTING_KEYLOGFONT, 72, 72}, {"KEYLOGFONT", SETTING_KEYLOGFONT, 73, 24},
        {"CAPTZOOM", SETTING_CAPTZOOM, 7, 7},       {"QR_ZOOM", SETTING_QR_ZOOM, 0, 0},
    };
    // One unloaded record serves all cases, since ReadInt looks into the store at each call and
    // not at the record's fields.
    ProfileSettings s(store, false);
    for (const Case& c : cases) {
        store.ints[QString::fromLatin1(c.name)] = c.stored;
        EXPECT_EQ(s.ReadInt(c.id), c.expected) << c.name << " stored " << c.stored;
    }
    // Asking for an id of the wrong kind is harmless to the caller: the integer read gives 0 and a
    // text setting read as a rectangle gives all zeros.
    EXPECT_EQ(s.ReadInt(1), 0);
    EXPECT_EQ(s.ReadRect(SETTING_R_VER), RECT{});
}

TEST_F(ProfileSettingsTest, IdsWithoutAWritableValueWriteNothing) {
    ProfileSettings s(store, false);
    // CAPTDOT is a real setting that can be loaded, yet it has no write. The braces turn its id
    // into an int, so that the list has a single element type.
    for (int id : {int{SETTING_CAPTDOT}, 1, 14, 15, 16, 99}) s.WriteSetting(id);
    // FRAME is a single integer, so the rectangle writer must ignore its id instead of storing
    // four edges under that name.
    s.WriteRect(SETTING_FRAME);
    EXPECT_TRUE(store.written.empty());
}

TEST_F(ProfileSettingsTest, PartialSaveWritesTheScalarsOnly) {
    ProfileSettings s(store, false);
    s.SaveAll(true);
    // ElementsAre checks the order as well as the names, so a reordered save fails here too.
    EXPECT_THAT(store.written, ::testing::ElementsAre("POPUPDISP", "FRAME", "CAPTZOOM", "R_VER",
                                                      "QR_ZOOM", "OSUPDATE", "SIZE_MAXZOOM"));
    store.written.clear();
    s.SaveAll(false);
    // A full save writes the 7 scalars of the partial one, 4 rectangles with 4 names each, and
    // KEYLOGFONT: 7 + 16 + 1 = 24 names.
    EXPECT_EQ(store.written.size(), 7u + 4 * 4 + 1);
}

// A large profile file is written once per save, not once per value.
TEST_F(ProfileSettingsTest, EachSaveSyncsOnceAndABatchOnceInAll) {
    ProfileSettings s(store, false);
    s.WriteRect(SETTING_M_DISPPOS);
    // The four edges count as one save: the single sync comes after the fourth name, not after
    // each edge.
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{4}));
    s.WriteSetting(SETTING_FRAME);
    s.WriteSetting(SETTING_R_VER);
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{4, 5, 6}));
    s.SaveAll(false);
    // The log already held 6 names and the full save adds 24, so its only sync is recorded at 30.
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{4, 5, 6, 6 + 7 + 4 * 4 + 1}));

    // The shut-down's saves, LAST_ER included, in one batch: one sync at its end.
    store.syncedAt.clear();
    {
        ProfileStore::WriteBatch shutDown(store);
        s.WriteRect(SETTING_M_DISPPOS);
        s.WriteLastError(7);
        s.SaveAll(true);
        EXPECT_TRUE(store.syncedAt.empty());
    }
    // The size is taken after the batch has ended. Being equal to it means that the sync came
    // after the last write and covered all three saves.
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{store.written.size()}));
    { ProfileStore::WriteBatch nothingSaved(store); }
    // A batch in which nothing was written ends without a sync, so the count stays at 1.
    EXPECT_EQ(store.syncedAt.size(), 1u);
}

// Every integer field with its profile name and a value no default has;
// `saved`: SaveAll writes it (the others are only loaded).
struct IntField {
    const char* name;
    int ProfileSettings::*field;
    int value;
    bool saved;
};
// The values differ from one another, so a field stored under another field's name shows up.
// KEYLOGFONT needs a value from 6 to 72, or loading would turn it into 24.
const IntField kIntFields[] = {
    {"POPUPDISP", &ProfileSettings::POPUPDISP, 2, true},
    {"FRAME", &ProfileSettings::FRAME, 3, true},
    {"CAPTDOT", &ProfileSettings::CAPTDOT, 4, false},
    {"CAPTZOOM", &ProfileSettings::CAPTZOOM, 5, true},
    {"POS_TOP", &ProfileSettings::POS_TOP, 7, false},
    {"POS_LEFT", &ProfileSettings::POS_LEFT, 8, false},
    {"QR_ZOOM", &ProfileSettings::QR_ZOOM, 10, true},
    {"OSUPDATE", &ProfileSettings::OSUPDATE, 12, true},
    {"SIZE_MAXZOOM", &ProfileSettings::SIZE_MAXZOOM, 13, true},
    {"KEYLOGFONT", &ProfileSettings::KEYLOGFONT, 18, true},
};

// Every rectangle, saved as <prefix>_X1, _Y1, _X2, _Y2.
struct RectField {
    const char* prefix;
    RECT ProfileSettings::*field;
    RECT value;
};
// All four edges of a rectangle differ, so a swap of two edges is noticed as well as a swap of two
// rectangles.
const RectField kRectFields[] = {
    {"M_DISPPOS", &ProfileSettings::M_DISPPOS, {1, 2, 3, 4}},
    {"DISPPOS", &ProfileSettings::DISPPOS, {61, 62, 63, 64}},
    {"QRPOS", &ProfileSettings::QRPOS, {111, 112, 113, 114}},
    {"KEYLOGPOS", &ProfileSettings::KEYLOGPOS, {171, 172, 173, 174}},
};

// The -1 stands for a name that was never written; no value in the two tables equals it.
int Stored(const RecordingStore& store, const QString& name) { return store.ints.value(name, -1); }

TEST_F(ProfileSettingsTest, EachFieldIsSavedUnderItsOwnNameAndLoadedBack) {
    ProfileSettings s(store, false);
    for (const IntField& f : kIntFields) s.*f.field = f.value;
    for (const RectField& r : kRectFields) s.*r.field = r.value;
    s.SaveAll(false);

    for (const IntField& f : kIntFields) {
        EXPECT_EQ(Stored(store, QString::fromLatin1(f.name)), f.saved ? f.value : -1) << f.name;
    }
    for (const RectField& r : kRectFields) {
        const QString prefix = QString::fromLatin1(r.prefix);
        const RECT stored{Stored(store, prefix + QStringLiteral("_X1")),
                          Stored(store, prefix + QStringLiteral("_Y1")),
                          Stored(store, prefix + QStringLiteral("_X2")),
                          Stored(store, prefix + QStringLiteral("_Y2"))};
        EXPECT_EQ(stored, r.value) << r.prefix;
    }

    // Never written, but loaded.
    for (const IntField& f : kIntFields) {
        // SaveAll left these names out of the store. They are put there by hand so that the load
        // below can be checked for every field in the table.
        if (!f.saved) store.ints[QString::fromLatin1(f.name)] = f.value;
    }
    const ProfileSettings loaded(store, true);
    for (const IntField& f : kIntFields) EXPECT_EQ(loaded.*f.field, f.value) << f.name;
    for (const RectField& r : kRectFields) EXPECT_EQ(loaded.*r.field, r.value) << r.prefix;
}

// A record made without loading starts where one loaded from an empty
// profile does.
TEST_F(ProfileSettingsTest, AnUnloadedRecordHoldsWhatAnEmptyProfileGives) {
    const ProfileSettings unloaded(store, false);
    const ProfileSettings loaded(store, true);
    for (const IntField& f : kIntFields) EXPECT_EQ(unloaded.*f.field, loaded.*f.field) << f.name;
    for (const RectField& r : kRectFields)
        EXPECT_EQ(unloaded.*r.field, loaded.*r.field) << r.prefix;
    EXPECT_EQ(unloaded.R_VER, loaded.R_VER);
}

TEST_F(ProfileSettingsTest, RectanglesRoundTripThroughAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TOVAK/VXSIM/CALCREST/app.conf"));
    {
        // The inner block ends the first store and its record before a second store opens the same
        // path. The folders above the file do not exist yet, so the save has to create them.
        FileProfileStore file(path, QStringLiteral("kv-770LT"));
        ProfileSettings s(file, false);
        // The negative left edge checks that a sign survives being written as text and read back.
        s.M_DISPPOS = RECT{-10, 20, 400, 700};
        s.WriteRect(SETTING_M_DISPPOS);
        s.R_VER = QStringLiteral("KV770L V1 12ab");
        s.WriteSetting(SETTING_R_VER);
        s.WriteLastError(-3);
    }
    FileProfileStore file(path, QStringLiteral("kv-770LT"));
    ProfileSettings loaded(file, true);
    EXPECT_EQ(loaded.M_DISPPOS, (RECT{-10, 20, 400, 700}));
    EXPECT_EQ(loaded.R_VER, QStringLiteral("KV770L V1 12ab"));
    // LAST_ER is read from the store directly, by the name under which WriteLastError saved it.
    EXPECT_EQ(file.GetProfileInt(QStringLiteral("LAST_ER"), 0), -3);
    EXPECT_EQ(file.GetProfileInt(QStringLiteral("M_DISPPOS_X1"), 0), -10);
}

// Values reach the file at the end of a save, and an unchanged value does not
// make the file be written again.
TEST_F(ProfileSettingsTest, TheFileIsWrittenOncePerSaveAndOnlyForAChange) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("app.conf"));
    // Read from the file itself: stores of one file share what they hold.
    const auto fileText = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    FileProfileStore file(path, QStringLiteral("kv-770LT"));
    ProfileSettings s(file, false);
    s.FRAME = 1;
    s.QRPOS = RECT{};
    {
        ProfileStore::WriteBatch batch(file);
        s.WriteSetting(SETTING_FRAME);
        EXPECT_FALSE(fileText().contains(QStringLiteral("FRAME=1")));  // not in the file yet
        s.WriteRect(SETTING_QRPOS);
    }
    EXPECT_TRUE(fileText().contains(QStringLiteral("FRAME=1")));

    // With the file deleted, any write would bring it back. Its absence after the next two saves
    // therefore proves that unchanged values touch nothing.
    ASSERT_TRUE(QFile::remove(path));
    s.WriteSetting(SETTING_FRAME);  // the value it already holds
    s.WriteRect(SETTING_QRPOS);
    EXPECT_FALSE(QFile::exists(path));
    s.FRAME = 0;
    s.WriteSetting(SETTING_FRAME);
    EXPECT_TRUE(fileText().contains(QStringLiteral("FRAME=0")));
}

TEST_F(ProfileSettingsTest, HostSettingsLiveInTheProfile) {
    ProfileHostSettings host(store);
    EXPECT_EQ(host.SnapshotPassword(), "TulipCat");
    // The host settings were made before this change and still return the new text, so they look
    // into the store at each call.
    store.texts[QStringLiteral("SnapshotPassword")] = QStringLiteral("Other");
    EXPECT_EQ(host.SnapshotPassword(), "Other");
    // The code needs more than 16 bits (0x11000 is 69632), so cutting it to a short integer would
    // fail the check.
    host.WriteLastError(0x11000);
    EXPECT_EQ(store.ints[QStringLiteral("LAST_ER")], 0x11000);
}

}  // namespace

}  // namespace kv::ui::settings
