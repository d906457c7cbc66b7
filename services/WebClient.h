#pragma once
// The program's small HTTP client: one GET or multipart POST per call, with the
// program's user agent and no-cache headers. HTTPS with certificate checks (plain
// HTTP only to a loopback address), redirects only to HTTPS, and time-outs, so a
// silent server never hangs the caller.
#include <string>
#include <vector>

namespace velvorin {

struct THttpResponse {
  int StatusCode = 0;
  std::string StatusText;
  std::string Body;
};

// One part of a multipart form: a text field, or a file sent with its content type.
struct TFormPart {
  std::string Name;
  std::string Value;     // a field's text
  std::string FileName;  // a file part when not empty
  std::string ContentType;
};

struct TWebClientPolicy {
  long ConnectTimeoutSeconds = 20;
  long TotalTimeoutSeconds = 120;
  std::string CertificateAuthorityFile;  // empty: the system's trust store
};
TWebClientPolicy& WebClientPolicy();

class TWebClient {
 public:
  // StatusCode 0 and the reason in StatusText when no answer came.
  THttpResponse Get(const std::string& AURL);
  THttpResponse Post(const std::string& AURL, const std::vector<TFormPart>& ASource);
  // "Velvorin/8.0.0.0 (Linux; x86-64)".
  static std::string UserAgentString();

 private:
  THttpResponse Perform(const std::string& AURL, const std::vector<TFormPart>* Form);
};

}  // namespace velvorin
