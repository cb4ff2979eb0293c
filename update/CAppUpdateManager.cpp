/*
 * Runs one update check at a time. StartCheck makes a request, fills in its address and user agent
 * and sends it; OnRequestComplete copies the answer and posts a message to the window. The Query
 * fields and UserAgent are read when a check starts, so they must be set before it.
 */
#include "update/CAppUpdateManager.h"

#include "platform/messages/Messages.h"

namespace kv::update {

namespace {

QString WithUnderscores(QString text) {
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    return text;
}

}  // namespace

CAppUpdateManager::CAppUpdateManager(platform::messages::WindowHandle notifyWindow,
                                     const QString& endpoint)
    : NotifyWindow(std::move(notifyWindow)),
      EndpointUrl(endpoint.isEmpty() ? QString()
                                     : endpoint + QStringLiteral("/API/check/os_check")) {}

CAppUpdateManager::~CAppUpdateManager() {
    // The request is told nothing more and tells nobody.
    CurrentRequest.reset();
}

void CAppUpdateManager::SetApp(const QString& app) { QueryApp = WithUnderscores(app); }

void CAppUpdateManager::SetAppSub(const QString& appSub) { QueryAppSub = WithUnderscores(appSub); }

QString CAppUpdateManager::BuildRequestUrl() const {
    // The five values go in with one arg() call, so a "%1" inside a value is not replaced in turn.
    return EndpointUrl + QStringLiteral("?version=%1&app=%2&appsub=%3&lang=%4&os=%5")
                             .arg(QueryVersion, QueryApp, QueryAppSub, QueryLang, QueryOs);
}

int CAppUpdateManager::CreateRequest() {
    // A finished request is kept until the next check or the destructor; OnRequestComplete does
    // not delete it.
    if (CurrentRequest && CurrentRequest->InFlight == 0) CurrentRequest.reset();
    if (CurrentRequest) return 0;
    CurrentRequest = std::make_unique<CPHttpRequest>(this);
    return 1;
}

int CAppUpdateManager::StartCheck() {
    if (EndpointUrl.isEmpty()) return 0;
    if (CreateRequest() == 0) return 0;
    // Set only after CreateRequest succeeds, so a refused check leaves the running request's
    // address in place.
    RequestUrl = BuildRequestUrl();
    CurrentRequest->UserAgent = GetUserAgent();
    RunRequest();
    return 1;
}

int CAppUpdateManager::RunRequest() {
    CurrentRequest->Url = RequestUrl;
    return CurrentRequest->StartRequest();
}

void CAppUpdateManager::OnRequestComplete() {
    // Stored before the message is posted, so the handler finds the new result.
    CheckResult = CurrentRequest->Answer;
    if (NotifyWindow)
        platform::messages::PostMessageW(NotifyWindow, platform::messages::WM_EMU_UPDATE_RESULT, 0,
                                         0);
}

}  // namespace kv::update
