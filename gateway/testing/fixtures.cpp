/*
 * Builds the test environment on the local machine: a private temporary folder, a PKI made by
 * running the openssl command through the shell, child peers that report their port on stdout, and
 * loopback sockets that never accept or refuse. test_pki builds the certificates once, and
 * test_peer_command passes their paths to the Python peer. curl_failure_text and before_timing
 * give tests libcurl's own error wording with the varying time cut off.
 */
#include "gateway/testing/fixtures.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "gateway/client_identity.h"
#include "platform/folders.h"

extern char** environ;

namespace rudi::gateway::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device random;
    path_ =
        platform::temporary_folder() / fmt::format("rudi-gateway-test-{}-{}", getpid(), random());
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

namespace {

void run(const std::string& command) {
    // Output is discarded; a non-zero exit status throws, naming the command.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("test set-up command failed: " + command);
    }
}

void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A key and a certificate signed by the CA, with the given extensions.
void issue(const fs::path& dir, const std::string& name, const std::string& subject,
           const std::string& extensions, const std::string& ca) {
    fs::path key = dir / (name + ".key");
    fs::path csr = dir / (name + ".csr");
    fs::path ext = dir / (name + ".ext");
    write_text(ext, extensions);
    // Makes a P-256 key written without a passphrase (-nodes), and a signing request for the
    // subject.
    run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
        quoted(key) + " -out " + quoted(csr) + " -subj '" + subject + "'");
    run("openssl x509 -req -in " + quoted(csr) + " -CA " + quoted(dir / (ca + ".pem")) +
        " -CAkey " + quoted(dir / (ca + ".key")) + " -CAcreateserial -days 2 -out " +
        quoted(dir / (name + ".pem")) + " -extfile " + quoted(ext));
}

void make_ca(const fs::path& dir, const std::string& name, const std::string& subject) {
    run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-keyout " +
        quoted(dir / (name + ".key")) + " -out " + quoted(dir / (name + ".pem")) + " -subj '" +
        subject +
        "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
}

TestPki make_pki(const fs::path& dir) {
    make_ca(dir, "ca", "/CN=RUDI Gateway Test CA");
    make_ca(dir, "other-ca", "/CN=Unknown Test CA");
    issue(dir, "server", "/CN=localhost",
          "subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n", "ca");
    issue(dir, "client", "/CN=rudi-test-client", "extendedKeyUsage=clientAuth\n", "ca");

    fs::path password = dir / "password.txt";
    // With an empty password the archives are exported with pass:; otherwise the password is read
    // from this file.
    write_text(password, std::string(client_certificate_password()) + "\n");
    std::string passout =
        client_certificate_password().empty() ? "pass:" : "file:" + quoted(password);
    std::string export_client = "openssl pkcs12 -export -in " + quoted(dir / "client.pem") +
                                " -inkey " + quoted(dir / "client.key");
    TestPki pki{dir / "ca.pem",      dir / "server.pem", dir / "server.key",
                dir / "legacy.p12",  dir / "modern.p12", dir / "wrong-password.p12",
                dir / "other-ca.pem"};
    // The same key and certificate are exported three times: with -legacy, with the default
    // algorithms, and under a different password.
    run(export_client + " -legacy -passout " + passout + " -out " + quoted(pki.client_p12_legacy));
    run(export_client + " -passout " + passout + " -out " + quoted(pki.client_p12_modern));
    run(export_client + " -passout pass:not-the-password -out " +
        quoted(pki.client_p12_wrong_password));
    return pki;
}

}  // namespace

const TestPki& test_pki() {
    static TempFolder folder;
    // Function-local statics build the PKI on the first call only; the folder is constructed
    // first, so at normal exit it is destroyed last and takes the files with it.
    static const TestPki pki = make_pki(folder.path());
    return pki;
}

PeerProcess::PeerProcess(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the child's stdout the write end without close-on-exec, while both original pipe
    // ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] must be a path to the program.
    int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that read sees end of file once the child exits.
    close(out[1]);
    if (error != 0) {
        close(out[0]);
        throw std::runtime_error("could not start " + argv[0]);
    }
    std::string line;
    pollfd wait_for{out[0], POLLIN, 0};
    // Reads until a newline arrives, the child closes its output, or 20 seconds pass with nothing
    // to read.
    while (line.find('\n') == std::string::npos && poll(&wait_for, 1, 20000) == 1) {
        char buffer[64];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // from_chars takes the leading digits, so the newline and anything after it are ignored.
    auto [end, parsed] = std::from_chars(line.data(), line.data() + line.size(), port_);
    if (parsed != std::errc() || port_ <= 0) {
        // A throwing constructor gets no destructor call, so the child is stopped and reaped here.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("peer did not report its port: " + argv.back());
    }
}

PeerProcess::~PeerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::vector<std::string> test_peer_command(PeerTls tls) {
    std::vector<std::string> argv = {RUDI_TEST_PYTHON, RUDI_GATEWAY_SOURCE_DIR "/testing/peer.py"};
    if (tls == PeerTls::none) return argv;
    const auto& pki = test_pki();
    argv.insert(argv.end(),
                {"--tls-cert", pki.server_cert.string(), "--tls-key", pki.server_key.string()});
    // Both client modes trust the test CA; only client_required adds the flag that demands a
    // certificate.
    if (tls != PeerTls::server_only) argv.insert(argv.end(), {"--client-ca", pki.ca_cert.string()});
    if (tls == PeerTls::client_required) argv.push_back("--require-client-cert");
    return argv;
}

std::string base64url(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s : {18, 12, 6, 0}) out += kAlphabet[(v >> s) & 63];
    }
    std::size_t rest = bytes.size() - i;
    // A remainder of one byte gives two characters and a remainder of two bytes gives three, with
    // no padding: "ab" becomes "YWI".
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

namespace {

int bind_loopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed address, so the kernel picks a free one and getsockname
    // reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("bind failed");
    }
    return ntohs(address.sin_port);
}

}  // namespace

SilentListener::SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    port_ = bind_loopback(fd_);
    listen(fd_, 16);
}

SilentListener::~SilentListener() { close(fd_); }

bool SilentListener::was_contacted() const {
    pollfd ready{fd_, POLLIN, 0};
    // A zero timeout makes poll report at once whether a connection waits in the accept queue.
    return poll(&ready, 1, 0) == 1;
}

int refused_port() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port = bind_loopback(fd);
    // Closing without listen leaves the port with nothing behind it, so a connect there is
    // refused.
    close(fd);
    return port;
}

std::string curl_failure_text(const std::string& url, long max_redirects, long timeout_ms) {
    CURL* easy = curl_easy_init();
    char error_text[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, max_redirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (code == CURLE_OK) return "";
    // The detailed error buffer is preferred; the generic text for the code is used when the
    // buffer stayed empty.
    return error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
}

std::string_view before_timing(std::string_view text) {
    // Without " after ", find gives npos and the whole text is kept.
    return text.substr(0, text.find(" after "));
}

}  // namespace rudi::gateway::testing
