/*
 * Sends one HTTP request per call and returns the status, the reason text and the body as a
 * THttpResponse. Get and Post both go through Perform, which differ only in whether a multipart
 * form is attached. Each call builds a fresh curl handle from the process-wide policy returned by
 * WebClientPolicy. Two static callbacks collect the response: AppendBody fills the body up to a
 * size cap, and ReadStatusLine keeps the reason text. A refused address, a handle that cannot
 * start or a failed transfer returns StatusCode 0, with the reason in StatusText.
 */
#include "services/WebClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/Format.h"
#include "platform/Url.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

// curl calls this once per received chunk of Size * Count bytes. The body is capped at 1 << 20 =
// 1048576 bytes. Returning 0 instead of the chunk size makes curl abort the transfer with a write
// error, so an oversized answer ends up as StatusCode 0 with curl's error text.
size_t AppendBody(char* Data, size_t Size, size_t Count, void* User) {
  auto* body = static_cast<std::string*>(User);
  constexpr size_t MaxBody = 1 << 20;  // answers of the report service are short
  if (body->size() + Size * Count > MaxBody) return 0;
  body->append(Data, Size * Count);
  return Size * Count;
}

// The status line's reason text, e.g. "OK" of "HTTP/1.1 200 OK".
size_t ReadStatusLine(char* Data, size_t Size, size_t Count, void* User) {
  const std::string line(Data, Size * Count);
  // curl calls this once per header line, and only status lines change the text. After redirects,
  // the last response's status line wins. For example, "HTTP/1.1 404 Not Found\r\n" gives "Not
  // Found", and a line with no second space gives an empty text.
  if (line.rfind("HTTP/", 0) == 0) {
    auto* text = static_cast<std::string*>(User);
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    *text = second == std::string::npos ? std::string() : line.substr(second + 1);
    while (!text->empty() && (text->back() == '\r' || text->back() == '\n')) text->pop_back();
  }
  return Size * Count;
}

}  // namespace

// A single function-local object shared by every client and thread. Changes made through the
// returned reference affect every later request.
TWebClientPolicy& WebClientPolicy() {
  static TWebClientPolicy policy;
  return policy;
}

std::string TWebClient::UserAgentString() {
  return Format("%s/%s (%s; %s%s)", "Velvorin", GetVersion(), "Linux", "x86-", "64");
}

THttpResponse TWebClient::Get(const std::string& AURL) { return Perform(AURL, nullptr); }
THttpResponse TWebClient::Post(const std::string& AURL, const std::vector<TFormPart>& ASource) {
  return Perform(AURL, &ASource);
}

// An address that IsAllowedUrl refuses is answered here without touching curl, so StatusCode keeps
// its default of 0.
THttpResponse TWebClient::Perform(const std::string& AURL, const std::vector<TFormPart>* Form) {
  THttpResponse response;
  if (!IsAllowedUrl(AURL)) {
    response.StatusText = "Address refused: only HTTPS is allowed";
    return response;
  }
  // The global curl setup runs once per process, before the first handle is created, even when
  // several threads make their first request at the same time.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.StatusText = "Cannot start a transfer";
    return response;
  }
  CURL* h = curl.get();
  curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  // curl does not copy a header list, so the guard keeps it alive until after curl_easy_perform
  // and then frees it.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headers, curl_slist_free_all);
  const std::string userAgent = UserAgentString();
  const TWebClientPolicy& policy = WebClientPolicy();
  curl_easy_setopt(h, CURLOPT_URL, AURL.c_str());
  // Requests may use HTTP or HTTPS, but a Location header can only lead on to HTTPS, with at most
  // 5 hops.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!policy.CertificateAuthorityFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, policy.CertificateAuthorityFile.c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, policy.ConnectTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, policy.TotalTimeoutSeconds);
  // Stops curl from using signals for its time-outs, which would interfere with other threads of
  // the program.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.Body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ReadStatusLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.StatusText);
  // Stays null for Get. For Post, the parts are freed only after the transfer, because curl reads
  // them during curl_easy_perform. A file part's file is read at that time, not here.
  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, curl_mime_free);
  if (Form) {
    mime.reset(curl_mime_init(h));
    for (const TFormPart& part : *Form) {
      curl_mimepart* field = curl_mime_addpart(mime.get());
      curl_mime_name(field, part.Name.c_str());
      if (!part.FileName.empty()) {
        curl_mime_filedata(field, part.FileName.c_str());
      } else {
        curl_mime_data(field, part.Value.data(), part.Value.size());
      }
      if (!part.ContentType.empty()) curl_mime_type(field, part.ContentType.c_str());
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  }
  // On failure the body may hold a partial answer, but StatusText is replaced with curl's
  // description of the error code.
  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    response.StatusCode = 0;
    response.StatusText = curl_easy_strerror(code);
    return response;
  }
  // The HTTP status of the last response, after any redirects.
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.StatusCode = static_cast<int>(status);
  return response;
}

}  // namespace velvorin
