#pragma once

#include <QString>

#include "platform/wintypes/WinTypes.h"

namespace kv::ui::settings {

class ProfileStore;

// Setting ids of the user profile (1, 14, 15 and 16 name no setting).
enum SettingId : int {
    SETTING_M_DISPPOS = 0,
    SETTING_POPUPDISP = 2,
    SETTING_FRAME = 3,
    SETTING_CAPTDOT = 4,
    SETTING_CAPTZOOM = 5,
    SETTING_DISPPOS = 6,
    SETTING_POS_TOP = 7,
    SETTING_POS_LEFT = 8,
    SETTING_R_VER = 9,
    SETTING_QR_ZOOM = 10,
    SETTING_QRPOS = 11,
    SETTING_OSUPDATE = 12,
    SETTING_SIZE_MAXZOOM = 13,
    SETTING_KEYLOGPOS = 17,
    SETTING_KEYLOGFONT = 18,
};

// The record of the user's settings and window rectangles, and the only code
// that reads and writes them in the profile. Callers assign a field and then
// write its id at once. Each write operation is one save of the profile (one
// write of its file); SaveAll is one save too. A field starts at its
// setting's default.
class ProfileSettings {
  public:
    // `load`: every field read from the profile at once.
    ProfileSettings(ProfileStore& store, bool load);

    void LoadAll();
    int ReadInt(int id) const;
    RECT ReadRect(int id) const;
    QString ReadRomVersionText() const;
    void WriteSetting(int id);
    void WriteRect(int id);
    void SaveAll(bool partial);
    void WriteLastError(int code);

    RECT M_DISPPOS{};
    int POPUPDISP = Default(SETTING_POPUPDISP);
    int FRAME = Default(SETTING_FRAME);
    int CAPTDOT = Default(SETTING_CAPTDOT);
    int OSUPDATE = Default(SETTING_OSUPDATE);
    int CAPTZOOM = Default(SETTING_CAPTZOOM);
    RECT DISPPOS{};
    // Loaded, used by nothing, never written: kept so every value a profile
    // holds has its field.
    int POS_TOP = Default(SETTING_POS_TOP);
    int POS_LEFT = Default(SETTING_POS_LEFT);
    QString R_VER;
    int SIZE_MAXZOOM = Default(SETTING_SIZE_MAXZOOM);
    RECT KEYLOGPOS{};
    int KEYLOGFONT = Default(SETTING_KEYLOGFONT);
    RECT QRPOS{};
    int QR_ZOOM = Default(SETTING_QR_ZOOM);

    // The default of an integer setting, from the settings table; 0 for an id
    // that names none.
    static int Default(int id);

  private:
    ProfileStore& store_;
};

}  // namespace kv::ui::settings
