#include "ProfileSettings.h"

#include "ProfileStore.h"

namespace {

struct IntSetting {
    int id;
    const char* name;
    int defaultValue;
};

// The integer settings with their profile names and defaults.
constexpr IntSetting kIntSettings[] = {
    {SETTING_POPUPDISP, "POPUPDISP", 0},   {SETTING_FRAME, "FRAME", 0},
    {SETTING_CAPTDOT, "CAPTDOT", 0},       {SETTING_CAPTZOOM, "CAPTZOOM", 1},
    {SETTING_POS_TOP, "POS_TOP", 0},       {SETTING_POS_LEFT, "POS_LEFT", 0},
    {SETTING_QR_ZOOM, "QR_ZOOM", 1},       {SETTING_OSUPDATE, "OSUPDATE", 1},
    {SETTING_SIZE_MAXZOOM, "SIZE_MAXZOOM", 0}, {SETTING_KEYLOGFONT, "KEYLOGFONT", 24},
};

const IntSetting* FindInt(int id) {
    for (const auto& s : kIntSettings)
        if (s.id == id) return &s;
    return nullptr;
}

// Profile name prefix of each rectangle; the four values are <prefix>_X1 ... _Y2.
const char* RectPrefix(int id) {
    switch (id) {
        case SETTING_M_DISPPOS: return "M_DISPPOS";
        case SETTING_DISPPOS: return "DISPPOS";
        case SETTING_QRPOS: return "QRPOS";
        case SETTING_KEYLOGPOS: return "KEYLOGPOS";
        default: return nullptr;
    }
}

QString RectName(const char* prefix, const char* corner) {
    return QString::fromLatin1(prefix) + QLatin1Char('_') + QLatin1String(corner);
}

constexpr int kKeyLogFontMin = 6;
constexpr int kKeyLogFontMax = 72;

}  // namespace

ProfileSettings::ProfileSettings(bool load) {
    if (load) LoadAll();
}

void ProfileSettings::LoadAll() {
    M_DISPPOS = ReadRect(SETTING_M_DISPPOS);
    POPUPDISP = ReadInt(SETTING_POPUPDISP);
    FRAME = ReadInt(SETTING_FRAME);
    CAPTDOT = ReadInt(SETTING_CAPTDOT);
    CAPTZOOM = ReadInt(SETTING_CAPTZOOM);
    POS_TOP = ReadInt(SETTING_POS_TOP);
    POS_LEFT = ReadInt(SETTING_POS_LEFT);
    R_VER = ReadRomVersionText();
    QR_ZOOM = ReadInt(SETTING_QR_ZOOM);
    OSUPDATE = ReadInt(SETTING_OSUPDATE);
    SIZE_MAXZOOM = ReadInt(SETTING_SIZE_MAXZOOM);
    KEYLOGFONT = ReadInt(SETTING_KEYLOGFONT);
    KEYLOGPOS = ReadRect(SETTING_KEYLOGPOS);
    DISPPOS = ReadRect(SETTING_DISPPOS);
    QRPOS = ReadRect(SETTING_QRPOS);
}

int ProfileSettings::ReadInt(int id) const {
    const IntSetting* s = FindInt(id);
    if (!s) return 0;
    const int value =
        ProfileStore::Current().GetProfileInt(QString::fromLatin1(s->name), s->defaultValue);
    if (id == SETTING_KEYLOGFONT && (value < kKeyLogFontMin || value > kKeyLogFontMax))
        return s->defaultValue;
    return value;
}

RECT ProfileSettings::ReadRect(int id) const {
    const char* prefix = RectPrefix(id);
    if (!prefix) return RECT{};
    const ProfileStore& store = ProfileStore::Current();
    RECT r;
    r.left = store.GetProfileInt(RectName(prefix, "X1"), 0);
    r.top = store.GetProfileInt(RectName(prefix, "Y1"), 0);
    r.right = store.GetProfileInt(RectName(prefix, "X2"), 0);
    r.bottom = store.GetProfileInt(RectName(prefix, "Y2"), 0);
    return r;
}

QString ProfileSettings::ReadRomVersionText() const {
    return ProfileStore::Current().GetProfileString(QStringLiteral("R_VER"), QString());
}

void ProfileSettings::WriteSetting(int id) {
    if (RectPrefix(id)) {
        WriteRect(id);
        return;
    }
    if (id == SETTING_R_VER) {
        ProfileStore::Current().WriteProfileString(QStringLiteral("R_VER"), R_VER);
        return;
    }
    // CAPTDOT is loaded but never written.
    const IntSetting* s = FindInt(id);
    int* field = IntField(id);
    if (!s || !field || id == SETTING_CAPTDOT) return;
    ProfileStore::Current().WriteProfileInt(QString::fromLatin1(s->name), *field);
}

void ProfileSettings::WriteRect(int id) {
    const char* prefix = RectPrefix(id);
    RECT* r = RectField(id);
    if (!prefix || !r) return;
    ProfileStore& store = ProfileStore::Current();
    store.WriteProfileInt(RectName(prefix, "X1"), r->left);
    store.WriteProfileInt(RectName(prefix, "Y1"), r->top);
    store.WriteProfileInt(RectName(prefix, "X2"), r->right);
    store.WriteProfileInt(RectName(prefix, "Y2"), r->bottom);
}

void ProfileSettings::SaveAll(bool partial) {
    for (int id : {SETTING_POPUPDISP, SETTING_FRAME, SETTING_CAPTDOT, SETTING_CAPTZOOM,
                   SETTING_R_VER, SETTING_QR_ZOOM, SETTING_OSUPDATE, SETTING_SIZE_MAXZOOM})
        WriteSetting(id);
    if (partial) return;
    for (int id : {SETTING_M_DISPPOS, SETTING_DISPPOS, SETTING_QRPOS, SETTING_KEYLOGFONT,
                   SETTING_KEYLOGPOS})
        WriteSetting(id);
}

void ProfileSettings::WriteLastError(int code) {
    ProfileStore::Current().WriteProfileInt(QStringLiteral("LAST_ER"), code);
}

RECT* ProfileSettings::RectField(int id) {
    switch (id) {
        case SETTING_M_DISPPOS: return &M_DISPPOS;
        case SETTING_DISPPOS: return &DISPPOS;
        case SETTING_QRPOS: return &QRPOS;
        case SETTING_KEYLOGPOS: return &KEYLOGPOS;
        default: return nullptr;
    }
}

int* ProfileSettings::IntField(int id) {
    switch (id) {
        case SETTING_POPUPDISP: return &POPUPDISP;
        case SETTING_FRAME: return &FRAME;
        case SETTING_CAPTDOT: return &CAPTDOT;
        case SETTING_CAPTZOOM: return &CAPTZOOM;
        case SETTING_POS_TOP: return &POS_TOP;
        case SETTING_POS_LEFT: return &POS_LEFT;
        case SETTING_QR_ZOOM: return &QR_ZOOM;
        case SETTING_OSUPDATE: return &OSUPDATE;
        case SETTING_SIZE_MAXZOOM: return &SIZE_MAXZOOM;
        case SETTING_KEYLOGFONT: return &KEYLOGFONT;
        default: return nullptr;
    }
}
