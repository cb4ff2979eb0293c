// The update manager: the request URL it builds, one check at a time, a fresh
// request for each check, the result posted to the window, and no check
// without an endpoint.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/messages/HeadlessReceiver.h"
#include "tests/update/LoopbackHttpServer.h"
#include "update/CAppUpdateManager.h"
#include "update/UpdateEndpoint.h"

namespace kv::update {
namespace {

constexpr int kWaitMs = 10000;

// The window is a member while each test holds its manager in a local variable, so the manager is
// gone before the window whose handle it was given.
class UpdateManagerTest : public ::testing::Test {
  protected:
    std::unique_ptr<CAppUpdateManager> Manager(const QString& endpoint) {
        // A manager with every query field filled in. Tests change single fields afterwards,
        // before they start a check.
        auto manager = std::make_unique<CAppUpdateManager>(window_.Handle(), endpoint);
        manager->QueryVersion = QStringLiteral("01.00.0000.0000");
        manager->SetApp(QStringLiteral("Calcrest Emulator"));
        manager->QueryLang = QStringLiteral("ja");
        manager->QueryOs = QStringLiteral("02");
        manager->SetAppSub(QStringLiteral("kv-770LT"));
        manager->UserAgent = QStringLiteral("Calcrest_Emulator/1.0.0.0; Linux 6.1");
        return manager;
    }
    std::size_t Posted() const { return window_.Received().size(); }
    // Runs this thread's event loop (the request's) until `count` posts came.
    bool WaitForPosts(std::size_t count) {
        // Returns true with more posts than asked for as well, so a test that cares about the
        // exact number has to compare Posted itself.
        return QTest::qWaitFor([&] { return Posted() >= count; }, kWaitMs);
    }

    LoopbackHttpServer server_;
    platform::messages::HeadlessReceiver window_;
};

TEST_F(UpdateManagerTest, BuildsTheQueryInItsOrderWithoutBlanksOrSlashes) {
    auto manager = Manager(QStringLiteral("https://updates.example.org"));
    // Blanks and slashes both turn into underscores: "kv 770/LT" becomes kv_770_LT, and the name
    // set in Manager, "Calcrest Emulator", becomes Calcrest_Emulator.
    manager->SetAppSub(QStringLiteral("kv 770/LT"));
    EXPECT_EQ(
        manager->BuildRequestUrl(),
        QStringLiteral("https://updates.example.org/API/check/os_check?version=01.00.0000.0000"
                       "&app=Calcrest_Emulator&appsub=kv_770_LT&lang=ja&os=02"));
}

TEST_F(UpdateManagerTest, ACheckAsksTheServerAndPostsTheResult) {
    server_.SetAnswer(LoopbackHttpServer::Answer(200, "1"));
    auto manager = Manager(server_.BaseUrl());
    EXPECT_EQ(manager->StartCheck(), 1);
    ASSERT_TRUE(WaitForPosts(1));
    // Only the message's id is checked here; the outcome itself is read from the manager.
    EXPECT_EQ(window_.Received()[0].id, platform::messages::WM_EMU_UPDATE_RESULT);
    EXPECT_TRUE(manager->IsUpdateAvailable());
    EXPECT_EQ(server_.LastRequestLine(),
              "GET /API/check/os_check?version=01.00.0000.0000&app=Calcrest_Emulator"
              "&appsub=kv-770LT&lang=ja&os=02 HTTP/1.1");
    EXPECT_EQ(server_.LastUserAgent(), "Calcrest_Emulator/1.0.0.0; Linux 6.1");

    // The next check replaces the ended request and asks again.
    server_.SetAnswer(LoopbackHttpServer::Answer(200, "0"));
    EXPECT_EQ(manager->StartCheck(), 1);
    EXPECT_EQ(manager->CurrentRequest->InFlight, 1);
    // The first request ended with the answer 1, so -1 here shows that its object was not used
    // again.
    EXPECT_EQ(manager->CurrentRequest->Answer, -1) << "a fresh request";
    // Posts add up over the test, so the second result is the one that brings the count to two.
    ASSERT_TRUE(WaitForPosts(2));
    EXPECT_FALSE(manager->IsUpdateAvailable());
    EXPECT_EQ(server_.RequestHeads().size(), 2);
}

TEST_F(UpdateManagerTest, OneCheckAtATimeAndNothingAfterTheManagerIsGone) {
    server_.SetAnswer(QByteArray());  // never answers
    auto manager = Manager(server_.BaseUrl());
    EXPECT_EQ(manager->StartCheck(), 1);
    const QString url = manager->RequestUrl;
    // Changed between the two calls so that a refused check which still rebuilt its URL would be
    // noticed: the stored URL would then end in lang=en&os=02.
    manager->QueryLang = QStringLiteral("en");
    EXPECT_EQ(manager->StartCheck(), 0) << "refused while the first is under way";
    EXPECT_EQ(manager->RequestUrl, url);
    // Waits for the head to arrive, so that the manager is destroyed with a request really under
    // way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server_.RequestHeads().isEmpty(); }, kWaitMs));
    manager.reset();
    QTest::qWait(100);
    // Neither the abandoned request nor the refused second check may leave a trace: no post to the
    // window, and one head at the server.
    EXPECT_EQ(Posted(), 0u);
    EXPECT_EQ(server_.RequestHeads().size(), 1);
}

// An empty endpoint is refused before a request object is made, and the result keeps its value of
// -1.
TEST_F(UpdateManagerTest, WithoutAnEndpointNoCheckIsMade) {
    auto manager = Manager(QString());
    EXPECT_EQ(manager->StartCheck(), 0);
    EXPECT_EQ(manager->CurrentRequest, nullptr);
    EXPECT_EQ(manager->CheckResult, -1);
}

TEST(UpdateEndpointTest, OnlySchemeHostAndPortAreAnEndpoint) {
    // Blanks around the text and a single closing slash are dropped. A path, a query, a user name,
    // a scheme other than http or https, or no scheme at all makes the whole text invalid, and the
    // result is empty rather than shortened.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {" https://updates.example.org/ ", "https://updates.example.org"},
        {"https://updates.example.org/API", ""},
        {"https://updates.example.org?x=1", ""},
        {"https://user@updates.example.org", ""},
        {"ftp://updates.example.org", ""},
        {"updates.example.org", ""},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(NormaliseUpdateEndpoint(QString::fromLatin1(given)),
                  QString::fromLatin1(expected))
            << given;
    }
}

TEST(UpdateEndpointTest, TheEnvironmentOverridesTheBuildSetting) {
    // Walks through three states: set, set to nothing, and not set. An empty variable still
    // overrides the build setting, so only removing it brings that setting back. The environment
    // belongs to the whole process, and the variable is left unset for the tests that follow.
    qputenv("KV770LT_UPDATE_ENDPOINT", "http://127.0.0.1:9");
    EXPECT_EQ(ConfiguredUpdateEndpoint(), QStringLiteral("http://127.0.0.1:9"));
    qputenv("KV770LT_UPDATE_ENDPOINT", "");
    EXPECT_EQ(ConfiguredUpdateEndpoint(), QString()) << "set but empty: no check";
    qunsetenv("KV770LT_UPDATE_ENDPOINT");
    // Here the name is a macro holding the build's string literal, not the environment variable
    // spelled the same way.
    EXPECT_EQ(ConfiguredUpdateEndpoint(), QStringLiteral(KV770LT_UPDATE_ENDPOINT));
}

}  // namespace
}  // namespace kv::update
