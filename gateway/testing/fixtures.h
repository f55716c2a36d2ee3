#pragma once

// Test support: a private temporary folder, a test PKI made with the openssl command, and
// Python peers started as child processes on 127.0.0.1.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rudi::gateway::testing {

// A fresh folder under the system's temporary folder, removed again at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A test CA with a server certificate for 127.0.0.1 and localhost, a client certificate in
// PKCS#12 archives of the old (legacy RC2/3DES) and the current (AES) kind, both opened with
// the build's client certificate password, and a second CA that signed nothing we trust.
struct TestPki {
    std::filesystem::path ca_cert;
    std::filesystem::path server_cert;
    std::filesystem::path server_key;
    std::filesystem::path client_p12_legacy;
    std::filesystem::path client_p12_modern;
    std::filesystem::path client_p12_wrong_password;
    std::filesystem::path other_ca_cert;
};

// Made once per test binary in its own folder.
const TestPki& test_pki();

// A child process that prints its port on its first output line; killed and reaped at the end.
class PeerProcess {
  public:
    explicit PeerProcess(const std::vector<std::string>& argv);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The gateway's own test peer (testing/peer.py): plain HTTP, or HTTPS with the test PKI.
enum class PeerTls { none, server_only, client_optional, client_required };
std::vector<std::string> test_peer_command(PeerTls tls);

// Base64url without padding, as the peer's /reply route reads its body.
std::string base64url(std::string_view bytes);

// A listening socket on 127.0.0.1 that never accepts: connections complete and then hear
// nothing.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return port_; }
    // True when a connection is waiting to be accepted.
    bool was_contacted() const;

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A free port with nothing listening on it (bound, then closed).
int refused_port();

// The failure text that this machine's libcurl itself gives for a plain GET of `url`
// (at most `max_redirects` redirects, `timeout_ms` in all when not 0), so that tests compare
// with the library's own wording instead of one version's.
std::string curl_failure_text(const std::string& url, long max_redirects = 10, long timeout_ms = 0);

// `text` up to libcurl's measured part (" after <N> ms", " after <N> milliseconds"), which
// differs from one run to the next.
std::string_view before_timing(std::string_view text);

}  // namespace rudi::gateway::testing
