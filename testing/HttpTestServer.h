#pragma once
// A loopback HTTP/HTTPS server for the update tests: serves fixed responses by path,
// records every request, and can stall. Certificates come from a test CA made with
// the openssl command in a private folder.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velvorin::testing {

struct TResponse {
  int Status = 200;
  std::string Body;
  std::vector<std::string> Headers;  // "Name: value"
  bool Stall = false;                // never answer
  bool Chunked = false;              // no length: the body in chunks of 1 KiB
  int TrickleMs = 0;                 // the body one byte at a time, this many ms apart
};

struct TRequest {
  std::string Method;
  std::string Path;
  std::string Head;  // request line and headers as received
  std::string Body;
};

// Makes a CA and a server certificate for 127.0.0.1/localhost in Folder.
struct TTestCertificates {
  explicit TTestCertificates(const std::string& Folder);
  std::string CaFile, CertFile, KeyFile, OtherCaFile;
};

class TTestServer {
 public:
  // Tls false: plain HTTP.
  TTestServer(bool Tls, const TTestCertificates* Certificates);
  ~TTestServer();
  void Serve(const std::string& Path, TResponse Response);
  std::string BaseUrl() const;  // "https://127.0.0.1:port"
  std::vector<TRequest> Requests() const;

 private:
  bool FTls;
  int FListen = -1;
  int FPort = 0;
  void* FContext = nullptr;
  std::atomic<bool> FStop{false};
  mutable std::mutex FLock;
  std::map<std::string, TResponse> FResponses;
  std::vector<TRequest> FRequests;
  std::thread FThread;
  void Run();
  void Handle(int Socket);
};

}  // namespace velvorin::testing
