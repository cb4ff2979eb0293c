#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace kv::update {

class CPHttpRequestCB;

// One HTTP GET of the update check, asynchronous on the user-interface
// thread: it reads at most the first kAnswerBufferSize bytes of the body and
// turns them into Answer (ParseAnswer); only an answer with a 2xx status
// counts, anything else (another status, a network error, a time-out) leaves
// Answer at -1. The owner is told once, when the request has ended, and
// never after the request was destroyed.
//
// The URL is used as it stands: its scheme and port decide how the server is
// reached, and https certificates are checked. Redirections are not
// followed (a 3xx answer is not a 2xx one). The system's proxy settings
// apply.
class CPHttpRequest : public QObject {
  public:
    explicit CPHttpRequest(CPHttpRequestCB* owner);
    ~CPHttpRequest() override;
    CPHttpRequest(const CPHttpRequest&) = delete;
    CPHttpRequest& operator=(const CPHttpRequest&) = delete;

    // Ends a running request without telling the owner and drops the session.
    void CloseRequest();
    // Takes the host and the path with its query from Url; Host stays empty
    // for a URL that is not an absolute http or https URL with a host.
    void CrackRequestUrl();
    // 1 when a session was opened, 0 when one is open already.
    int OpenSession();
    // 1 when the request went out, 0 without a session or a host.
    int SendRequest();
    // CloseRequest, CrackRequestUrl, OpenSession and SendRequest; 1 when the
    // request went out.
    int StartRequest();

    // Set by the owner before the request starts.
    QString Url;
    QString UserAgent = QStringLiteral("HTTP Client/0.0.0.0");
    // Limits in milliseconds. Qt does not report when the name is resolved
    // or the connection made, so the first three add up to one limit for the
    // time until the request has been sent; the receive limit is the longest
    // wait for each part of the answer.
    int ResolveTimeout = 5000;
    int ConnectTimeout = 5000;
    int SendTimeout = 30000;
    int ReceiveTimeout = 30000;

    // Filled by CrackRequestUrl.
    QString Host;
    QString PathAndExtra;

    // -1 until a request has ended with an answer.
    int Answer = -1;
    // 1 from the send until the request has ended.
    int InFlight = 0;

  private:
    void OnReadyRead();
    void OnFinished();
    void OnTimeout();
    void Complete(int answer);
    bool StatusIsSuccess() const;

    CPHttpRequestCB* owner_;
    QUrl requestUrl_;
    QNetworkAccessManager* session_ = nullptr;  // a child of this request
    QNetworkReply* reply_ = nullptr;            // a child of session_
    QByteArray body_;
    QTimer timer_;
};

}  // namespace kv::update
