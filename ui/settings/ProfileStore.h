#pragma once

#include <QString>

namespace kv::ui::settings {

// The user profile: named integers and texts in one section. The emulator's
// profile is a settings file in the user's config folder, under the maker's
// folders and named after the application: TOVAK/VXSIM/CALCREST/<app>.conf,
// section "kv-770LT".
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;
    virtual int GetProfileInt(const QString& name, int defaultValue) const = 0;
    virtual void WriteProfileInt(const QString& name, int value) = 0;
    virtual QString GetProfileString(const QString& name, const QString& defaultValue) const = 0;
    virtual void WriteProfileString(const QString& name, const QString& value) = 0;

    // Ends one save: the values written so far reach lasting storage, at once
    // or, while a WriteBatch is open on this store, when the batch ends.
    void Commit();

    // Gathers the saves made while it lives (the shut-down's several) into
    // one write of the file. Batches nest; the outermost one writes.
    class WriteBatch {
      public:
        explicit WriteBatch(ProfileStore& store);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

      private:
        ProfileStore& store_;
    };

  protected:
    // Writes the values changed since the last Sync to lasting storage; a
    // store held in memory has nothing to do.
    virtual void Sync() {}

  private:
    int openBatches_ = 0;
    bool commitPending_ = false;
};

}  // namespace kv::ui::settings
