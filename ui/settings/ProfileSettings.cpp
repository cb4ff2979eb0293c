/*
 * Moves the user's settings between the record's fields and a profile store, guided by two tables
 * that tie an id to a profile name and a field. LoadAll walks the tables, so a new row is loaded
 * without further code, but SaveAll lists its ids by hand and must be extended too. R_VER is a
 * text and stands in neither table, so it has its own branches. Limits are applied when reading;
 * writing stores a field as it is.
 */
#include "ui/settings/ProfileSettings.h"

#include <algorithm>
#include <cstddef>

#include "ui/settings/ProfileStore.h"

namespace kv::ui::settings {

namespace {

// Each setting once: its id, its profile name and default, and the field of
// the record that holds it.
struct IntSetting {
    int id;
    const char* name;
    int defaultValue;
    // A pointer to member, so one loop or lookup can reach the field in whichever record it runs
    // on.
    int ProfileSettings::*field;
};

constexpr IntSetting kIntSettings[] = {
    {SETTING_POPUPDISP, "POPUPDISP", 0, &ProfileSettings::POPUPDISP},
    {SETTING_FRAME, "FRAME", 0, &ProfileSettings::FRAME},
    {SETTING_CAPTDOT, "CAPTDOT", 0, &ProfileSettings::CAPTDOT},
    {SETTING_CAPTZOOM, "CAPTZOOM", 1, &ProfileSettings::CAPTZOOM},
    {SETTING_POS_TOP, "POS_TOP", 0, &ProfileSettings::POS_TOP},
    {SETTING_POS_LEFT, "POS_LEFT", 0, &ProfileSettings::POS_LEFT},
    {SETTING_QR_ZOOM, "QR_ZOOM", 1, &ProfileSettings::QR_ZOOM},
    {SETTING_OSUPDATE, "OSUPDATE", 1, &ProfileSettings::OSUPDATE},
    {SETTING_SIZE_MAXZOOM, "SIZE_MAXZOOM", 0, &ProfileSettings::SIZE_MAXZOOM},
    {SETTING_KEYLOGFONT, "KEYLOGFONT", 24, &ProfileSettings::KEYLOGFONT},
};

// A rectangle is four values, <prefix>_X1, _Y1, _X2, _Y2, all defaulting to 0.
struct RectSetting {
    int id;
    const char* prefix;
    RECT ProfileSettings::*field;
};

constexpr RectSetting kRectSettings[] = {
    {SETTING_M_DISPPOS, "M_DISPPOS", &ProfileSettings::M_DISPPOS},
    {SETTING_DISPPOS, "DISPPOS", &ProfileSettings::DISPPOS},
    {SETTING_QRPOS, "QRPOS", &ProfileSettings::QRPOS},
    {SETTING_KEYLOGPOS, "KEYLOGPOS", &ProfileSettings::KEYLOGPOS},
};

// The four values of a rectangle, in the order they are read and written.
struct Corner {
    const char* suffix;
    int32_t RECT::*part;
};

constexpr Corner kCorners[] = {
    {"X1", &RECT::left}, {"Y1", &RECT::top}, {"X2", &RECT::right}, {"Y2", &RECT::bottom}};

// Returns null for an id the table does not hold, which WriteSetting uses to tell rectangles from
// other settings.
template <typename Setting, std::size_t N>
const Setting* Find(const Setting (&table)[N], int id) {
    for (const Setting& s : table)
        if (s.id == id) return &s;
    return nullptr;
}

// The prefix "QRPOS" with the first corner gives "QRPOS_X1".
QString RectName(const char* prefix, const Corner& corner) {
    return QString::fromLatin1(prefix) + QLatin1Char('_') + QLatin1String(corner.suffix);
}

constexpr int kKeyLogFontMin = 6;
constexpr int kKeyLogFontMax = 72;

}  // namespace

ProfileSettings::ProfileSettings(ProfileStore& store, bool load) : store_(store) {
    // Without loading, the fields hold defaults, so writing an id whose field was not assigned
    // first replaces the stored value with its default.
    if (load) LoadAll();
}

int ProfileSettings::Default(int id) {
    const IntSetting* s = Find(kIntSettings, id);
    return s ? s->defaultValue : 0;
}

void ProfileSettings::LoadAll() {
    // Reading through ReadInt and ReadRect gives the loaded fields the same limits as single
    // reads.
    for (const IntSetting& s : kIntSettings) this->*s.field = ReadInt(s.id);
    for (const RectSetting& s : kRectSettings) this->*s.field = ReadRect(s.id);
    R_VER = ReadRomVersionText();
}

int ProfileSettings::ReadInt(int id) const {
    const IntSetting* s = Find(kIntSettings, id);
    if (!s) return 0;
    const int value = store_.GetProfileInt(QString::fromLatin1(s->name), s->defaultValue);
    // A size out of range is not moved to the nearest limit: a stored 100 gives 24, not 72.
    if (id == SETTING_KEYLOGFONT && (value < kKeyLogFontMin || value > kKeyLogFontMax))
        return s->defaultValue;
    return value;
}

RECT ProfileSettings::ReadRect(int id) const {
    const RectSetting* s = Find(kRectSettings, id);
    if (!s) return RECT{};
    RECT r;
    // A damaged or edited file may hold any 32-bit value: within this range
    // (beyond any desktop) every width, height and shift stays a valid int.
    constexpr int kFarthest = 1 << 24;
    // The greatest width, from -16777216 to 16777216, is 33554432, well inside an int.
    for (const Corner& c : kCorners)
        r.*c.part =
            std::clamp(store_.GetProfileInt(RectName(s->prefix, c), 0), -kFarthest, kFarthest);
    return r;
}

QString ProfileSettings::ReadRomVersionText() const {
    return store_.GetProfileString(QStringLiteral("R_VER"), QString());
}

void ProfileSettings::WriteSetting(int id) {
    // An id that is neither a rectangle, R_VER nor an integer setting falls through to the last
    // lookup and returns without a Commit.
    if (Find(kRectSettings, id)) {
        WriteRect(id);
        return;
    }
    if (id == SETTING_R_VER) {
        store_.WriteProfileString(QStringLiteral("R_VER"), R_VER);
        store_.Commit();
        return;
    }
    // CAPTDOT is loaded but never written.
    const IntSetting* s = Find(kIntSettings, id);
    if (!s || id == SETTING_CAPTDOT) return;
    store_.WriteProfileInt(QString::fromLatin1(s->name), this->*s->field);
    store_.Commit();
}

void ProfileSettings::WriteRect(int id) {
    const RectSetting* s = Find(kRectSettings, id);
    if (!s) return;
    const RECT& r = this->*s->field;
    // All four values are set before the one Commit, so this method does not ask for a save with
    // half a rectangle in it.
    for (const Corner& c : kCorners) store_.WriteProfileInt(RectName(s->prefix, c), r.*c.part);
    store_.Commit();
}

void ProfileSettings::SaveAll(bool partial) {
    // Each WriteSetting below commits by itself; the batch holds these back until it goes out of
    // scope, on the early return for `partial` as well.
    ProfileStore::WriteBatch oneSave(store_);
    // CAPTDOT has no effect in this list, because WriteSetting returns before writing it. POS_TOP
    // and POS_LEFT are in neither list.
    for (int id : {SETTING_POPUPDISP, SETTING_FRAME, SETTING_CAPTDOT, SETTING_CAPTZOOM,
                   SETTING_R_VER, SETTING_QR_ZOOM, SETTING_OSUPDATE, SETTING_SIZE_MAXZOOM})
        WriteSetting(id);
    if (partial) return;
    for (int id :
         {SETTING_M_DISPPOS, SETTING_DISPPOS, SETTING_QRPOS, SETTING_KEYLOGFONT, SETTING_KEYLOGPOS})
        WriteSetting(id);
}

void ProfileSettings::WriteLastError(int code) {
    store_.WriteProfileInt(QStringLiteral("LAST_ER"), code);
    store_.Commit();
}

}  // namespace kv::ui::settings
