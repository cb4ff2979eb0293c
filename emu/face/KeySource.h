#pragma once

#include <QImage>

#include "calcrest_t2/include/CALCREST_T2.h"

namespace kv::emu::face {

// What the face needs of the companion library: the key table in its order,
// the skin picture and the colour of a pressed key's outline. The program
// answers from the companion library; tests give their own keys and face.
class KeySource {
  public:
    virtual int32_t GetKeyCount() const = 0;
    virtual KeyRecord GetKeyRecord(int32_t index) const = 0;
    // A new picture at every call; a null image when there is none.
    virtual QImage LoadSkinBitmap() const = 0;
    virtual COLORREF GetPressColor() const = 0;

  protected:
    ~KeySource() = default;
};

}  // namespace kv::emu::face
