// The URL opener: which addresses reach the desktop, and what happens to
// documents that are missing or not files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/urlopen/WebAddressCheck.h"
#include "tests/support/RecordingUrlOpener.h"

namespace kv::platform::urlopen {

namespace {

// An empty document of that name in `dir`; empty when it cannot be made.
QString EmptyDocument(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // Opening for writing creates the file; it is closed when the QFile goes out of scope.
    return file.open(QIODevice::WriteOnly) ? path : QString();
}

// One address and whether it may reach the desktop; name only labels a failure.
struct AddressCase {
    const char* name;
    QString address;
    bool opened;
};

std::vector<AddressCase> AddressCases() {
    // The prefix has 20 characters, so with kMaxWebAddressLength - 20 letters after it the address
    // is exactly as long as allowed. The case with one more letter must fail.
    const QString longPath = QStringLiteral("https://example.com/") +
                             QString(kMaxWebAddressLength - 20, QLatin1Char('a'));
    // The refused addresses cover other schemes, a missing scheme or host, a leading dash,
    // whitespace, control and text-direction characters, and a broken percent escape. Several
    // start with a correct scheme and host, so checking those two alone would let them through.
    return {
        {"manual", QStringLiteral("https://www.example.com/manual/calc/"), true},
        {"plain http with port and query", QStringLiteral("http://127.0.0.1:8080/a?b=c#d"), true},
        {"scheme in capitals", QStringLiteral("HTTPS://Example.COM/"), true},
        {"longest address", longPath, true},
        {"one character too long", longPath + QLatin1Char('a'), false},
        {"empty", QString(), false},
        {"no scheme", QStringLiteral("www.example.com/manual"), false},
        {"ftp", QStringLiteral("ftp://example.com/file"), false},
        {"local file", QStringLiteral("file:///etc/passwd"), false},
        {"script", QStringLiteral("javascript:alert(1)"), false},
        {"mail", QStringLiteral("mailto:someone@example.com"), false},
        {"no host", QStringLiteral("http:///path"), false},
        {"leading dash", QStringLiteral("-https://example.com/"), false},
        {"option smuggled as scheme", QStringLiteral("--help"), false},
        {"space", QStringLiteral("https://example.com/a b"), false},
        {"line feed", QStringLiteral("https://example.com/\n--x"), false},
        {"tab", QStringLiteral("https://example.com/\t"), false},
        {"NUL", QStringLiteral("https://example.com/") + QChar(0), false},
        {"right-to-left override", QStringLiteral("https://example.com/") + QChar(0x202E), false},
        {"bad percent escape", QStringLiteral("https://example.com/%zz"), false},
    };
}

TEST(UrlOpenerTest, OnlyStrictHttpAndHttpsAddressesReachTheDesktop) {
    for (const AddressCase& c : AddressCases()) {
        // A new recorder for each address keeps the counts below to that one call.
        tests::support::RecordingUrlOpener recorder;
        const bool result = UrlOpener::OpenWebAddress(c.address);
        EXPECT_EQ(result, c.opened) << c.name;
        if (c.opened) {
            // The assertion ends the test before the index below could read an empty list.
            ASSERT_EQ(recorder.opened.size(), 1u) << c.name;
            // Compared as QUrl and not as text, because QUrl puts the scheme and host in lower
            // case when it parses an address.
            EXPECT_EQ(recorder.opened[0], QUrl(c.address)) << c.name;
            EXPECT_TRUE(recorder.messages.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(recorder.opened.empty()) << c.name;
            EXPECT_EQ(recorder.messages.size(), 1) << c.name << ": the user is told";
        }
    }
}

TEST(UrlOpenerTest, DocumentsMustBeExistingRegularFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString document = EmptyDocument(dir, QStringLiteral("EmulatorUsersGuide.pdf"));
    ASSERT_FALSE(document.isEmpty());

    tests::support::RecordingUrlOpener recorder;
    EXPECT_TRUE(UrlOpener::OpenDocument(document));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(document));

    // In turn: a file that was not created in this directory, the directory itself, a bare file
    // name without its directory, and an empty path.
    for (const QString& bad : {dir.filePath(QStringLiteral("License.rtf")), dir.path(),
                               QStringLiteral("EmulatorUsersGuide.pdf"), QString()}) {
        EXPECT_FALSE(UrlOpener::OpenDocument(bad)) << bad.toStdString();
    }
    // One recorder serves the whole test, so the single entry is the document opened above, and
    // the 4 messages below match the 4 refusals, with none for the success.
    EXPECT_EQ(recorder.opened.size(), 1u) << "nothing more was handed over";
    EXPECT_EQ(recorder.messages.size(), 4) << "each refusal is reported";
}

// A desktop with no browser or viewer to start takes nothing: the user is
// told which link or document did not open, and the caller learns it.
TEST(UrlOpenerTest, ADesktopThatOpensNothingIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString document = EmptyDocument(dir, QStringLiteral("License.rtf"));
    ASSERT_FALSE(document.isEmpty());

    struct Case {
        const char* name;
        // The call is put off until the loop has its recorder in place. The closures refer to
        // manual and document, which outlive the loop.
        std::function<bool()> open;
        QString named;
    };
    const QString manual = QStringLiteral("https://www.example.com/manual/calc/");
    const Case cases[] = {
        {"web address", [&] { return UrlOpener::OpenWebAddress(manual); }, manual},
        {"document", [&] { return UrlOpener::OpenDocument(document); }, document},
    };
    for (const Case& c : cases) {
        tests::support::RecordingUrlOpener recorder(/*desktopAccepts=*/false);
        EXPECT_FALSE(c.open()) << c.name;
        // The address or path got past the checks, so the false result comes from the desktop. A
        // refused one, by contrast, leaves this list empty.
        EXPECT_EQ(recorder.opened.size(), 1u) << c.name << ": it was offered to the desktop";
        ASSERT_EQ(recorder.messages.size(), 1) << c.name;
        EXPECT_TRUE(recorder.messages[0].contains(c.named)) << recorder.messages[0].toStdString();
    }
}

}  // namespace

}  // namespace kv::platform::urlopen
