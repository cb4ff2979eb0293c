// The update check's HTTP request against a server of our own on loopback:
// the answer table, the request it sends, time-outs, refused connections,
// https kept as https, and no call to an owner that is gone.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/update/LoopbackHttpServer.h"
#include "update/AnswerParser.h"
#include "update/CPHttpRequest.h"
#include "update/CPHttpRequestCB.h"

namespace kv::update {
namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds, so the full ten seconds
// pass only when a test is about to fail.
constexpr int kWaitMs = 10000;

// Counts the calls instead of setting a flag, so that a second call for the same request shows up
// as 2.
class CountingOwner final : public CPHttpRequestCB {
  public:
    void OnRequestComplete() override { ++told; }
    int told = 0;
};

// The request holds a pointer to the owner. It is declared last and so destroyed first, which
// keeps the owner and the server alive for as long as a request could still reach them.
class HttpRequestTest : public ::testing::Test {
  protected:
    // A request to `url` with short limits, started.
    CPHttpRequest& Start(const QString& url, int expectedStart = 1) {
        // The new request is built before the assignment destroys the old one, so a reference
        // returned by an earlier Start dangles from here on.
        request_ = std::make_unique<CPHttpRequest>(&owner_);
        request_->Url = url;
        request_->UserAgent = QStringLiteral("Calcrest_Emulator/1.0.0.0; Linux 6.1");
        request_->ResolveTimeout = request_->ConnectTimeout = request_->SendTimeout = 300;
        request_->ReceiveTimeout = 500;
        EXPECT_EQ(request_->StartRequest(), expectedStart);
        return *request_;
    }
    // Waits until the owner was told, then a little longer for a second call.
    bool WaitUntilTold() {
        // The wait runs this thread's event loop. The loopback server works in the same loop, so
        // without it no connection would be accepted or answered.
        const bool told = QTest::qWaitFor([this] { return owner_.told > 0; }, kWaitMs);
        QTest::qWait(50);
        return told;
    }

    LoopbackHttpServer server_;
    CountingOwner owner_;
    std::unique_ptr<CPHttpRequest> request_;
};

// The characters' bytes in the machine's own byte order, without the ending zero: on a
// little-endian machine u"1" becomes the two bytes 31 00.
QByteArray Utf16(const char16_t* text) {
    return QByteArray(reinterpret_cast<const char*>(text),
                      static_cast<qsizetype>(std::char_traits<char16_t>::length(text) * 2));
}

struct AnswerCase {
    const char* name;
    QByteArray answer;  // the server's whole answer
    int expected;
};

// Most rows turn on how bytes pair into 16-bit characters. The body "10" is the bytes 31 30, which
// on a little-endian machine make the single character 0x3031; that is no digit, so 0 is expected
// and not 10.
TEST_F(HttpRequestTest, AnswerTable) {
    // Half the buffer size in characters of two bytes each fills the buffer exactly. The "1"
    // appended in the last case then starts at the first byte beyond it, and reading it would give
    // 1 instead of 0.
    const QByteArray spacesFillingTheBuffer = Utf16(u" ").repeated(kAnswerBufferSize / 2);
    const std::vector<AnswerCase> cases = {
        {"one byte 1", LoopbackHttpServer::Answer(200, "1"), 1},
        {"one byte 0", LoopbackHttpServer::Answer(200, "0"), 0},
        {"empty body", LoopbackHttpServer::Answer(200, ""), -1},
        {"1 and a line end pairs into 0x0D31", LoopbackHttpServer::Answer(200, "1\r\n"), 0},
        {"1 in UTF-16", LoopbackHttpServer::Answer(200, Utf16(u"1")), 1},
        {"10 pairs into one character", LoopbackHttpServer::Answer(200, "10"), 0},
        {"UTF-16 with white space and sign", LoopbackHttpServer::Answer(200, Utf16(u" \t-12x")),
         -12},
        {"status 500 with body 1", LoopbackHttpServer::Answer(500, "1"), -1},
        {"status 404 with body 1", LoopbackHttpServer::Answer(404, "1"), -1},
        {"redirect not followed",
         "HTTP/1.1 302 Found\r\nLocation: /other\r\nContent-Length: 1\r\n\r\n1", -1},
        {"long body: its answer at the start",
         LoopbackHttpServer::Answer(200, Utf16(u"1") + QByteArray(4000, '\0')), 1},
        {"long body: nothing past the first 2048 bytes is read",
         LoopbackHttpServer::Answer(200, spacesFillingTheBuffer + Utf16(u"1")), 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one owner. With the previous count left in place, WaitUntilTold would
        // return before this case's request had ended.
        owner_.told = 0;
        server_.SetAnswer(c.answer);
        CPHttpRequest& request = Start(server_.BaseUrl() + QStringLiteral("/API/check/os_check"));
        // Checked before the event loop runs again, so the server cannot have answered yet.
        EXPECT_EQ(request.InFlight, 1);
        ASSERT_TRUE(WaitUntilTold());
        EXPECT_EQ(owner_.told, 1);
        EXPECT_EQ(request.Answer, c.expected);
        EXPECT_EQ(request.InFlight, 0);
    }
    // Heads pile up over the whole table. The redirect points back to this same server, so
    // following it would have added a thirteenth head to the twelve expected.
    EXPECT_EQ(server_.RequestHeads().size(), static_cast<qsizetype>(cases.size()))
        << "one request per case: the redirect was not followed";
}

TEST_F(HttpRequestTest, SendsTheUrlsPathAndQueryAndTheUserAgent) {
    server_.SetAnswer(LoopbackHttpServer::Answer(200, "1"));
    const QString query = QStringLiteral(
        "/API/check/os_check?version=01.00.0000.0000&app=Calcrest_Emulator&appsub=kv-770LT"
        "&lang=ja&os=02");
    CPHttpRequest& request = Start(server_.BaseUrl() + query);
    // Both parts are read before any waiting, so StartRequest must have split the URL by the time
    // it returns. The path keeps its "?" and everything after it.
    EXPECT_EQ(request.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(request.PathAndExtra, query);
    ASSERT_TRUE(WaitUntilTold());
    EXPECT_EQ(server_.LastRequestLine(), "GET " + query.toLatin1() + " HTTP/1.1");
    EXPECT_EQ(server_.LastUserAgent(), "Calcrest_Emulator/1.0.0.0; Linux 6.1");
}

TEST_F(HttpRequestTest, AServerThatNeverAnswersTimesOut) {
    // A null array makes the server read the request and stay silent. The one recorded head below
    // shows that connecting and sending worked, so what ended the request was the missing answer.
    server_.SetAnswer(QByteArray());
    CPHttpRequest& request = Start(server_.BaseUrl() + QStringLiteral("/"));
    ASSERT_TRUE(WaitUntilTold());
    EXPECT_EQ(server_.RequestHeads().size(), 1);
    EXPECT_EQ(request.Answer, -1);
    EXPECT_EQ(owner_.told, 1);
}

TEST_F(HttpRequestTest, ARefusedConnectionEndsWithoutAnAnswer) {
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The probe stops listening at the end of this
        // block, which leaves a port number with no listener behind it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    CPHttpRequest& request = Start(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    ASSERT_TRUE(WaitUntilTold());
    EXPECT_EQ(request.Answer, -1);
    EXPECT_EQ(owner_.told, 1);
}

TEST_F(HttpRequestTest, UrlsThatAreNotWebAddressesAreNotSent) {
    // In turn: an empty URL, a path without scheme or host, a scheme other than http or https, and
    // an http URL whose host is empty. Each must be turned down by StartRequest itself.
    for (const QString& url : {QString(), QStringLiteral("/API/check/os_check"),
                               QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("http:///x")}) {
        CPHttpRequest& request = Start(url, /*expectedStart=*/0);
        EXPECT_TRUE(request.Host.isEmpty()) << url.toStdString();
        EXPECT_EQ(request.InFlight, 0);
    }
    // Gives a call that was wrongly queued the time to arrive before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(owner_.told, 0) << "a request that was not sent tells nobody";
}

TEST_F(HttpRequestTest, AnOwnerIsNeverToldAfterTheRequestIsGone) {
    server_.SetAnswer(QByteArray());
    Start(server_.BaseUrl() + QStringLiteral("/"));
    // The request is destroyed only once its head has reached the server, so it goes away in the
    // middle of waiting for the answer and not before it was sent.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server_.RequestHeads().isEmpty(); }, kWaitMs));
    request_.reset();
    // Start sets a receive limit of 500, so a timer that outlived the request would have fired
    // within these 800 ms.
    QTest::qWait(800);  // past the receive limit
    EXPECT_EQ(owner_.told, 0);
}

TEST_F(HttpRequestTest, ARequestAbandonedWhileTheServerIsSilentClosesItsConnection) {
    server_.SetAnswer(QByteArray());
    Start(server_.BaseUrl() + QStringLiteral("/"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server_.RequestHeads().isEmpty(); }, kWaitMs));
    // With a null answer the server never hangs up by itself, so the closed connection counted
    // below must come from the request's side.
    request_.reset();
    // Nothing is left open for the server to wait on.
    EXPECT_TRUE(QTest::qWaitFor([this] { return server_.ClosedConnections() == 1; }, kWaitMs));
    EXPECT_EQ(owner_.told, 0);
}

TEST_F(HttpRequestTest, AnHttpsUrlIsRequestedOverTlsOnItsOwnPort) {
    // The server speaks plain HTTP only, so the TLS handshake cannot finish and the request has to
    // end without an answer.
    server_.SetAnswer(QByteArray());
    CPHttpRequest& request =
        Start(QStringLiteral("https://127.0.0.1:%1/API/check/os_check").arg(server_.Port()));
    ASSERT_TRUE(WaitUntilTold());
    EXPECT_EQ(request.Answer, -1);
    if (QSslSocket::supportsSsl()) {
        ASSERT_FALSE(server_.LastFirstBytes().isEmpty()) << "the request came to the URL's port";
        // 0x16 is the record type that opens a TLS handshake. A request that had fallen back to
        // plain HTTP would begin with the "G" of GET, 0x47.
        EXPECT_EQ(static_cast<unsigned char>(server_.LastFirstBytes()[0]), 0x16)
            << "a TLS handshake, not plain HTTP";
    }
    EXPECT_TRUE(server_.RequestHeads().isEmpty());
}

// A TLS server whose certificate nobody vouches for: the request must not
// take its answer.
TEST_F(HttpRequestTest, AnUntrustedCertificateIsRefused) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.setStandardErrorFile(QProcess::nullDevice());
    // Makes a self-signed certificate for one day in the temporary directory. The -nodes option
    // leaves the key unencrypted, so QSslKey can load it below without a passphrase.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without openssl skips this test instead of failing it.
    const bool made = openssl.waitForFinished(30000) &&
                      openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    if (!made) GTEST_SKIP() << "openssl could not make a certificate";

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile keyFile(key), certFile(cert);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    QSslServer tlsServer;
    tlsServer.setSslConfiguration(tls);
    ASSERT_TRUE(tlsServer.listen(QHostAddress::LocalHost, 0));
    int requestsRead = 0;
    // QSslServer queues a connection once its handshake is done, so a client that breaks off over
    // the certificate normally gets no socket here.
    QObject::connect(&tlsServer, &QTcpServer::pendingConnectionAvailable, &tlsServer, [&] {
        while (QTcpSocket* socket = tlsServer.nextPendingConnection()) {
            // The socket is captured by value because the loop variable changes with each pass and
            // is gone when the handler runs. The counter is captured by reference and lives as
            // long as the test.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                socket->readAll();
                ++requestsRead;
                // Had the request accepted the certificate, it would have received a valid 1, and
                // both checks at the end would fail.
                socket->write(LoopbackHttpServer::Answer(200, "1"));
            });
        }
    });

    CPHttpRequest& request =
        Start(QStringLiteral("https://127.0.0.1:%1/").arg(tlsServer.serverPort()));
    ASSERT_TRUE(WaitUntilTold());
    EXPECT_EQ(request.Answer, -1);
    EXPECT_EQ(requestsRead, 0) << "the request never went over the untrusted connection";
}

// Values beyond 32 bits stop at the nearest limit. The lowest int is written as a subtraction
// because 2147483648 does not fit an int literal. A sign without digits gives 0, while a lone zero
// byte gives -1, the same as an empty body.
TEST(AnswerParserTest, SaturatesLikeStrtol) {
    EXPECT_EQ(ParseAnswer(Utf16(u"99999999999")), 2147483647);
    EXPECT_EQ(ParseAnswer(Utf16(u"-99999999999")), -2147483647 - 1);
    EXPECT_EQ(ParseAnswer(Utf16(u"-")), 0);
    EXPECT_EQ(ParseAnswer(QByteArray(1, '\0')), -1);
}

}  // namespace
}  // namespace kv::update
