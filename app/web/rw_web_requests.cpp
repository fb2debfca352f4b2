/*
 * Runs the client's requests, each registered for as long as it lives. CallMethod and
 * CallMethodGet add the common parameters, send through Post or GetMethod, and hand the reply to
 * ParseResponse. Send creates the request, runs it, records the outcome and removes it;
 * DownloadFile does the same with a file as the target. The registry's lock is held just to add,
 * remove or abort, not during a transfer, so another thread can abort one that is running.
 */
#include "app/web/rw_web.h"

#include "app/web/rw_web_log_text.h"

namespace {

constexpr char kPostContentType[] = "application/x-www-form-urlencoded; charset:utf-8";

// URL, then "?" and the query when there is one.
QvString WithQuery(const QvString& url, const QvString& query) {
  if (query.IsEmpty()) return url;
  QvString full = QvString::Concat(url, "?");
  full.AppendString(query);
  return full;
}

}  // namespace

QvHttpRequest* RwWeb::CreateRequest(const QvString& url) {
  auto* request = new QvHttpRequest(url, allowCookies_);
  QvLockHold hold(requestsLock_);
  if (!requests_.Append(request)) {
    // The registry did not take the request, so nobody else would delete it.
    delete request;
    throw kQvExceptionNoMemory;
  }
  return request;
}

void RwWeb::RemoveRequest(QvHttpRequest* request) {
  {
    QvLockHold hold(requestsLock_);
    for (uint32_t i = 0; i < requests_.GetCount(); ++i) {
      if (requests_[i] == request) {
        requests_.RemoveAt(i);
        break;
      }
    }
  }
  // Deleted after it has left the registry, so AbortAllRequests can no longer reach it.
  delete request;
}

void RwWeb::AbortAllRequests() {
  // Held for the whole loop: RemoveRequest needs the same lock before it deletes, so each pointer
  // stays valid here.
  QvLockHold hold(requestsLock_);
  for (uint32_t i = 0; i < requests_.GetCount(); ++i) requests_[i]->CloseRequestHandle();
}

bool RwWeb::FinishTransfer(const QvString& method, bool ok, QvHttpRequest* request) {
  if (ok) {
    SetError("", kRwWebOk, "");
  } else {
    SetError(method, kRwWebHttpError, request->GetLastError());
  }
  return ok;
}

bool RwWeb::Send(const QvString& method, const QvString& url, int verb, const QvString& body, QvBuffer* reply) {
  QvHttpRequest* request = CreateRequest(url);
  if (verb == 1) request->AddHeader("Content-Type", kPostContentType);
  const bool ok = request->Send(verb, body.IsEmpty() ? nullptr : body.CStr(), body.GetByteLength(), reply);
  // Must come before RemoveRequest, because the error text is read from the request.
  FinishTransfer(method, ok, request);
  RemoveRequest(request);
  return ok;
}

bool RwWeb::Post(const QvString& method, const QvVariant& params, QvBuffer* reply) {
  QvString url = BuildBaseUrl(true, true);
  url.AppendString(method);
  const QvString body = BuildQueryString(params);
  Log(2, "httpPost url: %s\n", RwWebRedactQuery(url).CStr());
  Log(2, "PARAMS TO POST: %s\n", RwWebRedactParameters(body).CStr());
  return Send(method, url, 1, body, reply);
}

bool RwWeb::GetMethod(const QvString& method, const QvVariant& params, QvBuffer* reply) {
  QvString url = BuildBaseUrl(true, true);
  url.AppendString(method);
  url = WithQuery(url, BuildQueryString(params));
  Log(2, "httpGet url: %s\n", RwWebRedactQuery(url).CStr());
  return Send(method, url, 0, "", reply);
}

bool RwWeb::Get(const QvString& url, QvBuffer* reply) {
  Log(2, "httpGet url: %s\n", RwWebRedactQuery(url).CStr());
  // With an empty method name a failure is stored as the last error, but SetError does not log it.
  const bool ok = Send("", url, 0, "", reply);
  if (ok) {
    // The reply is not text that ends: at most this much of it, counted.
    const uint64_t shown = reply->GetLength() < kRwWebMaxLoggedData ? reply->GetLength() : kRwWebMaxLoggedData;
    Log(5, "DATA: %.*s\n", static_cast<int>(shown), reinterpret_cast<const char*>(reply->GetBlock()));
  }
  return ok;
}

bool RwWeb::DownloadFile(const QvString& method, const QvVariant& params, const QvString& path, void* context,
                         QvHttpProgressCallback progress) {
  QvString url = BuildBaseUrl(false, true);
  url.AppendString(method);
  url = WithQuery(url, BuildQueryString(params));
  QvHttpRequest* request = CreateRequest(url);
  request->SetProgressCallback(progress, context);
  const int32_t result = request->DownloadToFile(path);
  // A result of 0 clears the last error. As in Send, the text is taken before the request is
  // deleted.
  SetError(method, result == kQvHttpDownloadNotSent ? kRwWebHttpError : result, request->GetLastError());
  RemoveRequest(request);
  return result >= 0;
}

bool RwWeb::CallMethod(const QvString& method, const QvVariant& params, QvVariant& result) {
  // The caller's parameters are const, so the common ones are added to this variant.
  QvVariant sent(params);
  if (!AddCommonParameters(method, sent)) return false;
  QvBuffer reply(QvBuffer::kQvBufferGrowDouble, 256);
  // A failed Post skips ParseResponse, which would otherwise replace the -2004 and its text with
  // "No data received." for an empty reply.
  return Post(method, sent, &reply) && ParseResponse(method, &reply, result);
}

bool RwWeb::CallMethodGet(const QvString& method, const QvVariant& params, QvVariant& result) {
  QvVariant sent(params);
  if (!AddCommonParameters(method, sent)) return false;
  QvBuffer reply(QvBuffer::kQvBufferGrowDouble, 256);
  return GetMethod(method, sent, &reply) && ParseResponse(method, &reply, result);
}
