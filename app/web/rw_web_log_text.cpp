/*
 * Hides the values of secret keys before URLs and parameters are logged. The query is cut at each
 * "&", a pair with a secret key gets its value replaced, and the rest passes unchanged; the URL
 * form does this after the first "?".
 */
#include "app/web/rw_web_log_text.h"

#include <cstring>
#include <string>

namespace {

bool IsSecret(const std::string& key) {
  return key == "apikey" || key == "token" || key == "usid";
}

std::string RedactPairs(const std::string& query) {
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = query.find('&', start);
    const std::string pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t equals = pair.find('=');
    // "token=a=b" is cut at its first "=" and becomes "token=<redacted>".
    if (equals != std::string::npos && IsSecret(pair.substr(0, equals))) {
      out += pair.substr(0, equals) + "=<redacted>";
    } else {
      out += pair;
    }
    if (end == std::string::npos) return out;
    out += '&';
    start = end + 1;
  }
}

}  // namespace

QvString RwWebRedactQuery(const QvString& url) {
  const std::string text = url.CStr();
  const size_t mark = text.find('?');
  if (mark == std::string::npos) return url;
  return QvString((text.substr(0, mark + 1) + RedactPairs(text.substr(mark + 1))).c_str());
}

QvString RwWebRedactParameters(const QvString& query) {
  return QvString(RedactPairs(query.CStr()).c_str());
}
