/*
 * Builds the addresses and query strings of the client's requests and opens pages in the browser.
 * BuildBaseUrl gives the start of service and site addresses from the configured host and port;
 * the query is built apart from it, out of a parameter dictionary whose keys and values are
 * encoded one by one. Web pages pass through OpenUrlInBrowser, which checks the scheme last.
 */
#include "app/web/rw_web.h"

#include <cstring>

#include "app/utilities/shell_open.h"

QvString RwWeb::BuildBaseUrl(bool withApiPath, bool withTrailingSlash) const {
  const char* scheme = secure_ ? "https" : "http";
  QvString url;
  // Port 0 means that none was configured, and the address then names none.
  if (port_ != 0) {
    url.Format("%s://%s:%d", scheme, host_.CStr(), port_);
  } else {
    url.Format("%s://%s", scheme, host_.CStr());
  }
  if (withApiPath) {
    QvString path;
    path.Format("/api/rest/v%d", apiVersion_);
    url.AppendString(path);
  }
  if (withTrailingSlash) url.Append("/");
  return url;
}

bool RwWeb::AddCommonParameters(const QvString& method, QvVariant& params) {
  // Both checks come before the first change, so a refused call leaves params as they were.
  if (appName_.IsEmpty()) {
    SetError(method, kRwWebNoAppName, GetErrorText(kRwWebNoAppName));
    return false;
  }
  if (appVersion_.IsEmpty()) {
    SetError(method, kRwWebNoAppVersion, GetErrorText(kRwWebNoAppVersion));
    return false;
  }
  params.Member("format") = QvVariant::FromCString("json");
  params.Member("appname") = QvVariant::FromCString(appName_.CStr());
  params.Member("appver") = QvVariant::FromCString(appVersion_.CStr());
  // One or the other is added: a token takes the place of the API key.
  if (!token_.IsEmpty()) {
    params.Member("token") = QvVariant::FromCString(token_.CStr());
  } else {
    params.Member("apikey") = QvVariant::FromCString(apiKey_.CStr());
  }
  return true;
}

QvString RwWeb::BuildQueryString(const QvVariant& params) {
  QvString query;
  const QvVariantDictionary* members = params.GetDictionary();
  if (members == nullptr) return query;
  for (auto* node = members->First(); node != nullptr; node = QvVariantDictionary::Next(node)) {
    if (node != members->First()) query.Append("&");
    // A key that is not a string is written as an empty one, giving "=value".
    query.AppendString(UrlEncode(node->key.GetType() == kQvVariantString ? node->key.GetString() : QvString("")));
    query.Append("=");
    // A dictionary with "a" as "x y" and "b" as 2 gives "a=x%20y&b=2".
    query.AppendString(UrlEncode(node->value.ToString()));
  }
  return query;
}

QvString RwWeb::UrlEncode(const QvString& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QvString encoded;
  char piece[4] = {};
  for (const char* p = text.CStr(); *p != 0; ++p) {
    // Unsigned, so that a byte above 0x7F gives table indexes from 0 to 15: 0xC3 becomes "%C3".
    const unsigned char c = static_cast<unsigned char>(*p);
    // strchr also finds the terminating zero, hence the test for 0 before it.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       (c != 0 && std::strchr("_-.*!'()", c) != nullptr);
    if (plain) {
      piece[0] = static_cast<char>(c);
      // Ends the piece here, since the buffer may still hold the digits of an earlier "%XX".
      piece[1] = 0;
    } else {
      piece[0] = '%';
      piece[1] = kHex[c >> 4];
      piece[2] = kHex[c & 0xF];
      piece[3] = 0;
    }
    encoded.Append(piece);
  }
  return encoded;
}

QvString RwWeb::BuildWebPageUrl(int pageKind, int appId) const {
  if (pageKind != kRwWebPageSupport) return QvString("");
  QvString url = BuildBaseUrl(false, true);
  url.Append("dispatch/?page=support");
  if (appId != 0) {
    QvString id;
    id.Format("&appid=%d", appId);
    url.AppendString(id);
  }
  return url;
}

bool RwWeb::OpenWebPage(int pageKind, int appId) {
  const QvString url = BuildWebPageUrl(pageKind, appId);
  if (url.IsEmpty()) return false;
  return OpenUrlInBrowser(url);
}

bool RwWeb::OpenUrlInBrowser(const QvString& url) {
  // Only a web address: the shell would open a file path as readily.
  if (strncmp(url.CStr(), "https://", 8) != 0) return false;
  return QvShellOpen(url);
}
