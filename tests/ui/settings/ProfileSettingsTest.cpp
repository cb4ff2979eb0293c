#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <utility>

#include "ui/settings/FileProfileStore.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/settings/ProfileStore.h"

namespace {

// A profile in memory that remembers every name written, in order, and how
// many names had been written at each sync of lasting storage.
class RecordingStore final : public kv::ui::settings::ProfileStore {
  public:
    int GetProfileInt(const QString& name, int def) const override {
        return ints.contains(name) ? ints[name] : def;
    }
    void WriteProfileInt(const QString& name, int value) override {
        ints[name] = value;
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
    void Sync() override { syncedAt.push_back(written.size()); }
};

class ProfileSettingsTest : public ::testing::Test {
  protected:
    RecordingStore store;
};

TEST_F(ProfileSettingsTest, FreshProfileHoldsTheDefaults) {
    kv::ui::settings::ProfileSettings s(store, true);
    EXPECT_EQ(s.OSUPDATE, 1);
    EXPECT_EQ(s.CAPTZOOM, 1);
    EXPECT_EQ(s.QR_ZOOM, 1);
    EXPECT_EQ(s.KEYLOGFONT, 24);
    EXPECT_EQ(s.POPUPDISP, 0);
    EXPECT_EQ(s.SIZE_MAXZOOM, 0);
    for (const RECT& r : {s.M_DISPPOS, s.DISPPOS, s.QRPOS, s.KEYLOGPOS}) EXPECT_EQ(r, RECT{});
    EXPECT_TRUE(s.R_VER.isEmpty());
    EXPECT_TRUE(store.written.empty());
}

TEST_F(ProfileSettingsTest, OnlyKeyLogFontIsRangeChecked) {
    struct Case {
        const char* name;
        int id;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {"KEYLOGFONT", kv::ui::settings::SETTING_KEYLOGFONT, 5, 24},
        {"KEYLOGFONT", kv::ui::settings::SETTING_KEYLOGFONT, 6, 6},
        {"KEYLOGFONT", kv::ui::settings::SETTING_KEYLOGFONT, 72, 72},
        {"KEYLOGFONT", kv::ui::settings::SETTING_KEYLOGFONT, 73, 24},
        {"CAPTZOOM", kv::ui::settings::SETTING_CAPTZOOM, 7, 7},
        {"QR_ZOOM", kv::ui::settings::SETTING_QR_ZOOM, 0, 0},
    };
    kv::ui::settings::ProfileSettings s(store, false);
    for (const Case& c : cases) {
        store.ints[QString::fromLatin1(c.name)] = c.stored;
        EXPECT_EQ(s.ReadInt(c.id), c.expected) << c.name << " stored " << c.stored;
    }
    EXPECT_EQ(s.ReadInt(1), 0);
    EXPECT_EQ(s.ReadRect(kv::ui::settings::SETTING_R_VER), RECT{});
}

TEST_F(ProfileSettingsTest, IdsWithoutAWritableValueWriteNothing) {
    kv::ui::settings::ProfileSettings s(store, false);
    for (int id : {int{kv::ui::settings::SETTING_CAPTDOT}, 1, 14, 15, 16, 99}) s.WriteSetting(id);
    s.WriteRect(kv::ui::settings::SETTING_FRAME);
    EXPECT_TRUE(store.written.empty());
}

TEST_F(ProfileSettingsTest, PartialSaveWritesTheScalarsOnly) {
    kv::ui::settings::ProfileSettings s(store, false);
    s.SaveAll(true);
    EXPECT_THAT(store.written, ::testing::ElementsAre("POPUPDISP", "FRAME", "CAPTZOOM", "R_VER",
                                                      "QR_ZOOM", "OSUPDATE", "SIZE_MAXZOOM"));
    store.written.clear();
    s.SaveAll(false);
    EXPECT_EQ(store.written.size(), 7u + 4 * 4 + 1);
}

// A large profile file is written once per save, not once per value.
TEST_F(ProfileSettingsTest, EachSaveSyncsOnceAndABatchOnceInAll) {
    kv::ui::settings::ProfileSettings s(store, false);
    s.WriteRect(kv::ui::settings::SETTING_M_DISPPOS);
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{4}));
    s.WriteSetting(kv::ui::settings::SETTING_FRAME);
    s.WriteSetting(kv::ui::settings::SETTING_R_VER);
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{4, 5, 6}));
    s.SaveAll(false);
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{4, 5, 6, 6 + 7 + 4 * 4 + 1}));

    // The shut-down's saves, LAST_ER included, in one batch: one sync at its end.
    store.syncedAt.clear();
    {
        kv::ui::settings::ProfileStore::WriteBatch shutDown(store);
        s.WriteRect(kv::ui::settings::SETTING_M_DISPPOS);
        s.WriteLastError(7);
        s.SaveAll(true);
        EXPECT_TRUE(store.syncedAt.empty());
    }
    EXPECT_EQ(store.syncedAt, (std::vector<std::size_t>{store.written.size()}));
    { kv::ui::settings::ProfileStore::WriteBatch nothingSaved(store); }
    EXPECT_EQ(store.syncedAt.size(), 1u);
}

// Every integer field with its profile name and a value no default has;
// `saved`: SaveAll writes it (the others are only loaded).
struct IntField {
    const char* name;
    int kv::ui::settings::ProfileSettings::*field;
    int value;
    bool saved;
};
const IntField kIntFields[] = {
    {"POPUPDISP", &kv::ui::settings::ProfileSettings::POPUPDISP, 2, true},
    {"FRAME", &kv::ui::settings::ProfileSettings::FRAME, 3, true},
    {"CAPTDOT", &kv::ui::settings::ProfileSettings::CAPTDOT, 4, false},
    {"CAPTZOOM", &kv::ui::settings::ProfileSettings::CAPTZOOM, 5, true},
    {"POS_TOP", &kv::ui::settings::ProfileSettings::POS_TOP, 7, false},
    {"POS_LEFT", &kv::ui::settings::ProfileSettings::POS_LEFT, 8, false},
    {"QR_ZOOM", &kv::ui::settings::ProfileSettings::QR_ZOOM, 10, true},
    {"OSUPDATE", &kv::ui::settings::ProfileSettings::OSUPDATE, 12, true},
    {"SIZE_MAXZOOM", &kv::ui::settings::ProfileSettings::SIZE_MAXZOOM, 13, true},
    {"KEYLOGFONT", &kv::ui::settings::ProfileSettings::KEYLOGFONT, 18, true},
};

// Every rectangle, saved as <prefix>_X1, _Y1, _X2, _Y2.
struct RectField {
    const char* prefix;
    RECT kv::ui::settings::ProfileSettings::*field;
    RECT value;
};
const RectField kRectFields[] = {
    {"M_DISPPOS", &kv::ui::settings::ProfileSettings::M_DISPPOS, {1, 2, 3, 4}},
    {"DISPPOS", &kv::ui::settings::ProfileSettings::DISPPOS, {61, 62, 63, 64}},
    {"QRPOS", &kv::ui::settings::ProfileSettings::QRPOS, {111, 112, 113, 114}},
    {"KEYLOGPOS", &kv::ui::settings::ProfileSettings::KEYLOGPOS, {171, 172, 173, 174}},
};

int Stored(const RecordingStore& store, const QString& name) { return store.ints.value(name, -1); }

TEST_F(ProfileSettingsTest, EachFieldIsSavedUnderItsOwnNameAndLoadedBack) {
    kv::ui::settings::ProfileSettings s(store, false);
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
        if (!f.saved) store.ints[QString::fromLatin1(f.name)] = f.value;
    }
    const kv::ui::settings::ProfileSettings loaded(store, true);
    for (const IntField& f : kIntFields) EXPECT_EQ(loaded.*f.field, f.value) << f.name;
    for (const RectField& r : kRectFields) EXPECT_EQ(loaded.*r.field, r.value) << r.prefix;
}

// A record made without loading starts where one loaded from an empty
// profile does.
TEST_F(ProfileSettingsTest, AnUnloadedRecordHoldsWhatAnEmptyProfileGives) {
    const kv::ui::settings::ProfileSettings unloaded(store, false);
    const kv::ui::settings::ProfileSettings loaded(store, true);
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
        kv::ui::settings::FileProfileStore file(path, QStringLiteral("kv-770LT"));
        kv::ui::settings::ProfileSettings s(file, false);
        s.M_DISPPOS = RECT{-10, 20, 400, 700};
        s.WriteRect(kv::ui::settings::SETTING_M_DISPPOS);
        s.R_VER = QStringLiteral("KV770L V1 12ab");
        s.WriteSetting(kv::ui::settings::SETTING_R_VER);
        s.WriteLastError(-3);
    }
    kv::ui::settings::FileProfileStore file(path, QStringLiteral("kv-770LT"));
    kv::ui::settings::ProfileSettings loaded(file, true);
    EXPECT_EQ(loaded.M_DISPPOS, (RECT{-10, 20, 400, 700}));
    EXPECT_EQ(loaded.R_VER, QStringLiteral("KV770L V1 12ab"));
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
    kv::ui::settings::FileProfileStore file(path, QStringLiteral("kv-770LT"));
    kv::ui::settings::ProfileSettings s(file, false);
    s.FRAME = 1;
    s.QRPOS = RECT{};
    {
        kv::ui::settings::ProfileStore::WriteBatch batch(file);
        s.WriteSetting(kv::ui::settings::SETTING_FRAME);
        EXPECT_FALSE(fileText().contains(QStringLiteral("FRAME=1")));  // not in the file yet
        s.WriteRect(kv::ui::settings::SETTING_QRPOS);
    }
    EXPECT_TRUE(fileText().contains(QStringLiteral("FRAME=1")));

    ASSERT_TRUE(QFile::remove(path));
    s.WriteSetting(kv::ui::settings::SETTING_FRAME);  // the value it already holds
    s.WriteRect(kv::ui::settings::SETTING_QRPOS);
    EXPECT_FALSE(QFile::exists(path));
    s.FRAME = 0;
    s.WriteSetting(kv::ui::settings::SETTING_FRAME);
    EXPECT_TRUE(fileText().contains(QStringLiteral("FRAME=0")));
}

}  // namespace

#include "ui/settings/ProfileHostSettings.h"

namespace kv::ui::settings {

namespace {

TEST_F(ProfileSettingsTest, HostSettingsLiveInTheProfile) {
    ProfileHostSettings host(store);
    EXPECT_EQ(host.SnapshotPassword(), "TulipCat");
    store.texts[QStringLiteral("SnapshotPassword")] = QStringLiteral("Other");
    EXPECT_EQ(host.SnapshotPassword(), "Other");
    host.WriteLastError(0x11000);
    EXPECT_EQ(store.ints[QStringLiteral("LAST_ER")], 0x11000);
}

}  // namespace

}  // namespace kv::ui::settings
