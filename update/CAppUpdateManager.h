#pragma once

#include <QString>
#include <memory>

#include "platform/messages/WindowHandle.h"
#include "update/CPHttpRequest.h"
#include "update/CPHttpRequestCB.h"

namespace kv::update {

// Asks the update server whether a newer version exists: each check sends
// one request to EndpointUrl with the query of version, app, appsub, lang
// and os; when it ends, CheckResult holds the answer (1: an update exists)
// and WM_EMU_UPDATE_RESULT is posted to NotifyWindow. Without an endpoint
// no check is made. User-interface thread only.
class CAppUpdateManager final : public CPHttpRequestCB {
  public:
    // `endpoint`: scheme, host and port (UpdateEndpoint.h); empty for none.
    CAppUpdateManager(platform::messages::WindowHandle notifyWindow, const QString& endpoint);
    ~CAppUpdateManager();
    CAppUpdateManager(const CAppUpdateManager&) = delete;
    CAppUpdateManager& operator=(const CAppUpdateManager&) = delete;

    // QueryApp and QueryAppSub with every blank and '/' made '_'.
    void SetApp(const QString& app);
    void SetAppSub(const QString& appSub);

    QString BuildRequestUrl() const;
    QString GetUserAgent() const { return UserAgent; }

    // 1 when CurrentRequest is a new request; 0 while the last one is still
    // under way.
    int CreateRequest();
    // Starts a check; 0 when there is no endpoint or the last request is
    // still under way (then nothing changes).
    int StartCheck();
    // Sends the current request; 1 when it went out.
    int RunRequest();
    void OnRequestComplete() override;
    bool IsUpdateAvailable() const { return CheckResult == 1; }

    platform::messages::WindowHandle NotifyWindow;
    QString EndpointUrl;  // endpoint and path; empty: no check
    QString RequestUrl;
    QString QueryVersion = QStringLiteral("0.0.0.0");
    QString QueryLang;
    QString QueryApp;
    QString QueryOs;
    QString UserAgent;
    QString QueryAppSub;
    int CheckResult = -1;
    std::unique_ptr<CPHttpRequest> CurrentRequest;
};

}  // namespace kv::update
