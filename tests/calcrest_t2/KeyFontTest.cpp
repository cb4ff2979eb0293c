#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include "tests/calcrest_t2/LoadedCompanion.h"

namespace kv::calcrest {

namespace {

using KeyFont = LoadedCompanion;

QString FontName() {
    char16_t name[32] = {};
    kv::emu::companion::GetKeyFontName(name, 32);
    return QString::fromUtf16(name);
}

// The key log registers the font file and asks for it by the library's name;
// every key's glyph must be a picture in it.
TEST_F(KeyFont, FileCarriesTheNamedFamilyWithAGlyphForEveryKey) {
    const QString path = QString::fromStdString(emu::companion::KeyFontPath());
    const int id = QFontDatabase::addApplicationFont(path);
    ASSERT_GE(id, 0) << path.toStdString();
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(FontName()));

    const QRawFont font(path, 24);
    ASSERT_TRUE(font.isValid());
    for (int32_t i = 0; i < kv::emu::companion::GetKeyCount(); ++i) {
        const KeyRecord k = kv::emu::companion::GetKeyRecord(i);
        const char16_t glyph = kv::emu::companion::GetKeyGlyph(k.id0, k.id1);
        SCOPED_TRACE(static_cast<int>(glyph));
        ASSERT_TRUE(font.supportsCharacter(QChar(glyph)));
        const QList<quint32> indexes = font.glyphIndexesForString(QString(QChar(glyph)));
        ASSERT_EQ(indexes.size(), 1);
        EXPECT_FALSE(font.pathForGlyph(indexes[0]).isEmpty());
    }
}

}  // namespace

}  // namespace kv::calcrest
