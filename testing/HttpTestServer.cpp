/*
 * Makes test certificates by running the openssl command, and runs a server that handles one
 * connection at a time on a background thread. The constructor binds a loopback socket, records
 * its port and starts Run. Run polls every 50 ms so it sees the destructor's stop flag, accepts a
 * connection, passes it to Handle and closes it. Handle reads the request head and body, then
 * records the request and looks up the response for its path under the lock that Serve and
 * Requests also take. It then writes the reply in the mode TResponse selects, so a stalled or
 * trickling answer holds up every later connection.
 */
#include "testing/HttpTestServer.h"

#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velvorin::testing {

namespace {
// Output is thrown away, and any nonzero status becomes an exception naming the command, so a
// failing step stops the setup at once.
void Run(const std::string& Command) {
  if (std::system((Command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("Failed: " + Command);
}

// A self-signed CA valid for two days; -nodes leaves its key unencrypted so later commands can
// sign without a pass phrase.
void MakeCa(const std::string& Key, const std::string& Cert) {
  Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=VelvorinTestCA -keyout " + Key + " -out " +
      Cert);
}
}  // namespace

TTestCertificates::TTestCertificates(const std::string& Folder) {
  std::filesystem::create_directories(Folder);
  const std::string caKey = Folder + "/ca.key", csr = Folder + "/server.csr", ext = Folder + "/server.ext";
  CaFile = Folder + "/ca.pem";
  CertFile = Folder + "/server.pem";
  KeyFile = Folder + "/server.key";
  OtherCaFile = Folder + "/other-ca.pem";
  // The server certificate is written last, so a folder left half-made by a failed run lacks it
  // and is made again.
  if (std::filesystem::exists(CertFile) && std::filesystem::exists(OtherCaFile)) return;
  MakeCa(caKey, CaFile);
  // A second CA that does not sign the server certificate, so the server's chain does not lead to
  // it.
  MakeCa(Folder + "/other-ca.key", OtherCaFile);
  Run("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + KeyFile + " -out " + csr);
  Run("sh -c 'printf \"subjectAltName=IP:127.0.0.1,DNS:localhost\\n\" > " + ext + "'");
  // Signs the request with the first CA; -CAcreateserial writes a serial file beside the CA the
  // first time it is used.
  Run("openssl x509 -req -days 2 -in " + csr + " -CA " + CaFile + " -CAkey " + caKey +
      " -CAcreateserial -extfile " + ext + " -out " + CertFile);
}

TTestServer::TTestServer(bool Tls, const TTestCertificates* Certificates) : FTls(Tls) {
  // A client that gives up mid-answer must end the write, not the test program.
  std::signal(SIGPIPE, SIG_IGN);
  if (FTls) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // Certificates is dereferenced only on this TLS path, so a plain server may be given null.
    if (!context || SSL_CTX_use_certificate_chain_file(context, Certificates->CertFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, Certificates->KeyFile.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("Cannot set up the test TLS context");
    FContext = context;
  }
  FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(FListen, 16) != 0)
    throw std::runtime_error("Cannot listen on loopback");
  // The zeroed port in the bound address lets the system pick a free one, read back here so
  // servers in parallel tests do not clash.
  socklen_t length = sizeof address;
  getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
  FPort = ntohs(address.sin_port);
  // The thread starts last, after the socket, port and context it reads are all set.
  FThread = std::thread([this] { Run(); });
}

// Setting FStop first ends Run's poll loop and frees a stalled or trickling Handle; join must come
// before the socket is closed and the context is freed, since the thread still uses both.
TTestServer::~TTestServer() {
  FStop = true;
  FThread.join();
  close(FListen);
  if (FContext) SSL_CTX_free(static_cast<SSL_CTX*>(FContext));
}

// A later call for the same path replaces the earlier response and takes effect for requests that
// arrive after it.
void TTestServer::Serve(const std::string& Path, TResponse Response) {
  std::lock_guard lock(FLock);
  FResponses[Path] = std::move(Response);
}

std::string TTestServer::BaseUrl() const {
  return std::string(FTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort);
}

// A copy made under the lock, so a test can read it while the server thread appends.
std::vector<TRequest> TTestServer::Requests() const {
  std::lock_guard lock(FLock);
  return FRequests;
}

void TTestServer::Run() {
  while (!FStop) {
    pollfd p{FListen, POLLIN, 0};
    // Timeouts and errors both loop back, so the stop flag is checked at least every 50 ms.
    if (poll(&p, 1, 50) <= 0) continue;
    const int socket = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    Handle(socket);
    close(socket);
  }
}

void TTestServer::Handle(int Socket) {
  SSL* ssl = nullptr;
  if (FTls) {
    ssl = SSL_new(static_cast<SSL_CTX*>(FContext));
    SSL_set_fd(ssl, Socket);
    // A failed handshake, such as from a client that rejects the certificate, is dropped and
    // leaves no request record.
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      return;
    }
  }
  auto readSome = [&](char* Buffer, int Size) { return ssl ? SSL_read(ssl, Buffer, Size) : static_cast<int>(read(Socket, Buffer, Size)); };
  auto writeAll = [&](const std::string& Data) {
    size_t done = 0;
    while (done < Data.size()) {
      const int n = ssl ? SSL_write(ssl, Data.data() + done, static_cast<int>(Data.size() - done))
                        : static_cast<int>(write(Socket, Data.data() + done, Data.size() - done));
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  };
  std::string head;
  char buffer[4096];
  // Reads until the blank line that ends the headers, 64 KiB, or the end of the connection; bytes
  // read past the blank line start the body.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const int n = readSome(buffer, sizeof buffer);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  const size_t headEnd = head.find("\r\n\r\n");
  std::string body = headEnd == std::string::npos ? std::string() : head.substr(headEnd + 4);
  if (headEnd != std::string::npos) head.resize(headEnd + 4);
  size_t length = 0;
  // Only these two spellings are found; stoul skips the space, so "Content-Length: 5" gives 5, and
  // a request with neither header is read as having no body.
  for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"})
    if (const size_t at = head.find(name); at != std::string::npos) length = std::stoul(head.substr(at + std::strlen(name)));
  while (body.size() < length) {
    const int n = readSome(buffer, sizeof buffer);
    if (n <= 0) break;
    body.append(buffer, static_cast<size_t>(n));
  }
  // "GET /a?x=1 HTTP/1.1" gives method "GET" and path "/a?x=1", so a query string must be part of
  // the path given to Serve.
  const std::string method = head.substr(0, head.find(' '));
  const size_t start = head.find(' ') + 1;
  const std::string path = head.substr(start, head.find(' ', start) - start);
  // Paths with no registered response get 404 with the body "missing".
  TResponse response{404, "missing", {}, false};
  {
    std::lock_guard lock(FLock);
    FRequests.push_back({method, path, head, body});
    if (auto found = FResponses.find(path); found != FResponses.end()) response = found->second;
  }
  // Keeps the connection open and sends nothing until the server stops, and no other connection is
  // served meanwhile.
  if (response.Stall) {
    while (!FStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } else {
    // The reason phrase is always "X"; Connection: close matches Run closing each socket after one
    // answer.
    std::string reply = "HTTP/1.1 " + std::to_string(response.Status) + " X\r\n";
    reply += response.Chunked ? std::string("Transfer-Encoding: chunked\r\n")
                              : "Content-Length: " + std::to_string(response.Body.size()) + "\r\n";
    reply += "Connection: close\r\n";
    for (const auto& h : response.Headers) reply += h + "\r\n";
    writeAll(reply + "\r\n");
    if (response.Chunked) {
      // A 2500-byte body goes out as chunks of 1024, 1024 and 452 bytes, with sizes in hex (400,
      // 400, 1c4); the zero chunk is sent even after a failed write.
      for (size_t at = 0; at < response.Body.size() && !FStop; at += 1024) {
        const std::string piece = response.Body.substr(at, 1024);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        if (!writeAll(size + piece + "\r\n")) break;
      }
      writeAll("0\r\n\r\n");
    } else if (response.TrickleMs > 0) {
      // Stops early when a write fails, as when the client gives up, or when the server stops.
      for (size_t at = 0; at < response.Body.size() && !FStop; ++at) {
        if (!writeAll(response.Body.substr(at, 1))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(response.TrickleMs));
      }
    } else {
      writeAll(response.Body);
    }
  }
  // SSL_shutdown sends the TLS close before the socket itself is closed in Run.
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

}  // namespace velvorin::testing
