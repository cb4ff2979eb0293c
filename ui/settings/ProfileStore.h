#pragma once

#include <QString>

// The user profile: named integers and texts in one section. The emulator's
// profile is a settings file under the user's config folder whose path keeps
// the registry root and the application name: TOVAK/VXSIM/CALCREST/<app>.conf,
// section "kv-770LT".
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;
    virtual int GetProfileInt(const QString& name, int defaultValue) const = 0;
    virtual void WriteProfileInt(const QString& name, int value) = 0;
    virtual QString GetProfileString(const QString& name, const QString& defaultValue) const = 0;
    virtual void WriteProfileString(const QString& name, const QString& value) = 0;

    // The store the whole program uses; set once at start (tests set their own).
    static ProfileStore& Current();
    static void SetCurrent(ProfileStore* store);
};
