/*
 * Runs one GET at a time and turns its body into a number for the owner. StartRequest drops what
 * is still open, parses the URL, opens a session and sends; after that the reply's signals and one
 * shared timer drive the request. A full buffer, the end of the reply, a bad status or a time-out
 * leads to Complete, which stores the answer, closes everything and calls the owner last. Closing
 * sets reply_ to null, so a handler must not touch it after Complete.
 */
#include "update/CPHttpRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "update/AnswerParser.h"
#include "update/CPHttpRequestCB.h"

namespace kv::update {

namespace {

// The system's proxy settings for each request (environment or desktop).
class SystemProxyFactory final : public QNetworkProxyFactory {
  public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

constexpr int kHttpOk = 200;
constexpr int kHttpNextClass = 300;

}  // namespace

CPHttpRequest::CPHttpRequest(CPHttpRequestCB* owner) : owner_(owner) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CPHttpRequest::OnTimeout);
}

CPHttpRequest::~CPHttpRequest() {
    owner_ = nullptr;
    CloseRequest();
}

void CPHttpRequest::CloseRequest() {
    timer_.stop();
    if (reply_ != nullptr) {
        // It tells us nothing more; it ends when its session is deleted.
        reply_->disconnect(this);
        reply_ = nullptr;
    }
    if (session_ != nullptr) {
        // Later, since this may run inside one of the reply's signals; the
        // session (with its reply and connection) goes with this request at
        // the latest.
        session_->deleteLater();
        // Null at once, so OpenSession can make a new session while the old one still waits for
        // its deletion.
        session_ = nullptr;
    }
    InFlight = 0;
}

void CPHttpRequest::CrackRequestUrl() {
    // Cleared first, so a refused URL leaves Host empty, which makes SendRequest return 0.
    Host.clear();
    PathAndExtra.clear();
    requestUrl_ = QUrl(Url, QUrl::StrictMode);
    const QString scheme = requestUrl_.scheme();
    if (!requestUrl_.isValid() || requestUrl_.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        requestUrl_.clear();
        return;
    }
    Host = requestUrl_.host();
    PathAndExtra = requestUrl_.path(QUrl::FullyEncoded);
    if (requestUrl_.hasQuery())
        PathAndExtra += QLatin1Char('?') + requestUrl_.query(QUrl::FullyEncoded);
}

int CPHttpRequest::OpenSession() {
    if (session_ != nullptr) return 0;
    session_ = new QNetworkAccessManager(this);
    session_->setProxyFactory(new SystemProxyFactory);
    return 1;
}

int CPHttpRequest::SendRequest() {
    if (session_ == nullptr || Host.isEmpty()) return 0;
    QNetworkRequest request(requestUrl_);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    body_.clear();
    reply_ = session_->get(request);
    if (reply_ == nullptr) return 0;
    reply_->setReadBufferSize(kAnswerBufferSize);
    connect(reply_, &QNetworkReply::requestSent, this, [this] { timer_.start(ReceiveTimeout); });
    connect(reply_, &QNetworkReply::metaDataChanged, this,
            [this] { timer_.start(ReceiveTimeout); });
    connect(reply_, &QNetworkReply::readyRead, this, &CPHttpRequest::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &CPHttpRequest::OnFinished);
    InFlight = 1;
    // With the default limits this is 5000 + 5000 + 30000 = 40000 ms; a later start replaces what
    // is left of it.
    timer_.start(ResolveTimeout + ConnectTimeout + SendTimeout);
    return 1;
}

int CPHttpRequest::StartRequest() {
    // Has to come first, as OpenSession returns 0 while a session is still there.
    CloseRequest();
    CrackRequestUrl();
    if (OpenSession() != 1) return 0;
    return SendRequest();
}

bool CPHttpRequest::StatusIsSuccess() const {
    // Without a status from the server the attribute is invalid and counts as 0, which fails; 299
    // passes, 300 does not.
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    return code >= kHttpOk && code < kHttpNextClass;
}

void CPHttpRequest::OnReadyRead() {
    timer_.start(ReceiveTimeout);
    if (!StatusIsSuccess()) {
        Complete(-1);  // the body of another status is not read
        return;
    }
    // Takes only the room left, so body_ never outgrows the limit: with 100 bytes held, at most
    // kAnswerBufferSize - 100 are read.
    body_ += reply_->read(kAnswerBufferSize - body_.size());
    // The rest of a longer body is never read.
    if (body_.size() >= kAnswerBufferSize) Complete(ParseAnswer(body_));
}

void CPHttpRequest::OnFinished() {
    // A redirect that is not followed ends without a network error, so the status is tested as
    // well.
    if (reply_->error() != QNetworkReply::NoError || !StatusIsSuccess()) {
        Complete(-1);
        return;
    }
    body_ += reply_->read(kAnswerBufferSize - body_.size());
    Complete(ParseAnswer(body_));
}

void CPHttpRequest::OnTimeout() { Complete(-1); }

void CPHttpRequest::Complete(int answer) {
    Answer = answer;
    // Stops the timer and disconnects the reply, so the same request cannot end a second time.
    CloseRequest();
    // Last: the owner may start the next check from here.
    if (owner_ != nullptr) owner_->OnRequestComplete();
}

}  // namespace kv::update
