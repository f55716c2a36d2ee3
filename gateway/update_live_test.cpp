/*
 * Runs the update check and the installer download end to end against a separately started HTTPS
 * test peer, whose URL paths (reply, redirect, endless, announce, json-text) choose what it sends
 * back. The LiveUpdate fixture starts one peer for the whole suite, and for each test points
 * TMPDIR at a fresh temporary folder, so the download folder and the marker files left by the
 * installer scripts land there. TearDown restores TMPDIR before that folder is removed. The tests
 * check the check's decision and diagnostics, the exact fault texts, the size limits, and what
 * apply_update does or does not leave on disk.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "gateway/sha256.h"
#include "gateway/testing/fixtures.h"
#include "gateway/update_check.h"
#include "gateway/update_install.h"
#include "platform/environment.h"

namespace rudi::gateway {
namespace {

using testing::PeerProcess;
using testing::PeerTls;
namespace fs = std::filesystem;

// Only the version varies here; download() overwrites the download fields for tests that fetch an
// installer.
UpdateManifest manifest_of(std::string version) {
    return {"RUDI Quote",
            "windows",
            std::move(version),
            "abc1234",
            "RUDI-Quote-setup.sh",
            "https://h/setup",
            "00",
            7,
            std::nullopt,
            false};
}

// Uses the same writer the code under test reads against, so the peer serves text the check must
// accept.
std::string manifest_text(const UpdateManifest& m) {
    std::string out;
    write_update_manifest(m, out);
    return out;
}

// Binary mode keeps the comparison with the served bytes exact; a file that cannot be opened reads
// as an empty string.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The update check and the installer download against an HTTPS peer with the test CA. The
// download folder lives in a private temporary folder.
class LiveUpdate : public ::testing::Test {
  protected:
    // One peer process serves every test of the suite and is deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        peer_ = new PeerProcess(testing::test_peer_command(PeerTls::client_optional));
    }
    static void TearDownTestSuite() { delete peer_; }
    void SetUp() override {
        tmp_ = std::make_unique<testing::TempFolder>();
        // Saving the old value first lets TearDown restore the exact earlier state, including its
        // being unset.
        saved_tmpdir_ = platform::environment_variable("TMPDIR");
        // The download folder is taken from the system's temporary folder, so pointing TMPDIR here
        // keeps every file the tests write inside tmp_.
        setenv("TMPDIR", tmp_->path().c_str(), 1);
        options_.ca_file = testing::test_pki().ca_cert;
        options_.identity_file = testing::test_pki().client_p12_legacy;
    }
    void TearDown() override {
        // TMPDIR is restored before tmp_ is reset, so no later test sees a path into the deleted
        // folder.
        if (saved_tmpdir_)
            setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        tmp_.reset();
    }

    static std::string base() { return fmt::format("https://127.0.0.1:{}", peer_->port()); }
    // The body travels base64url-encoded in the path and the peer answers with that status and
    // those bytes; for example, reply(404, "missing") asks for a 404 with the body "missing".
    static std::string reply(int status, std::string_view body) {
        return fmt::format("{}/reply/{}/{}", base(), status, testing::base64url(body));
    }
    // An installer script that leaves a marker file when it runs.
    std::string installer(const std::string& marker_name) const {
        // The marker path is single-quoted in the script, so spaces in the temporary path do not
        // split it.
        return fmt::format("#!/bin/sh\necho started > '{}'\n",
                           (tmp_->path() / marker_name).string());
    }
    // A manifest whose size leaves room for any installer of these tests.
    UpdateManifest download(std::string url, std::string sha256, std::string filename) const {
        UpdateManifest m = manifest_of("0.1.15");
        m.downloadUrl = std::move(url);
        m.sha256 = std::move(sha256);
        m.filename = std::move(filename);
        m.size = 4096;
        return m;
    }
    bool marker_appears(const std::string& marker_name) const {
        // apply_update only starts the installer, so the marker is polled: 1200 tries 50 ms apart
        // wait up to one minute.
        for (int i = 0; i < 1200; ++i) {
            if (fs::exists(tmp_->path() / marker_name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline PeerProcess* peer_ = nullptr;
    std::unique_ptr<testing::TempFolder> tmp_;
    std::optional<std::string> saved_tmpdir_;
    // Carries the test CA and client identity into every request; filled in SetUp.
    HttpClientOptions options_;
};

TEST_F(LiveUpdate, OffersOnlyANewerVersion) {
    struct Case {
        const char* version;
        const char* decision;
    };
    const Case cases[] = {{"0.1.15", "update_available"}, {"0.1.14", "no_update"},
                          {"0.2", "update_available"},    {"0.1", "no_update"},
                          {"0.1.14.7", "no_update"},      {"v1.2.3", "update_available"}};
    for (const auto& c : cases) {
        auto manifest = manifest_of(c.version);
        auto result =
            check_update_manifest(reply(200, manifest_text(manifest)), "0.1.14", options_);
        ASSERT_TRUE(result) << result.error();
        const auto& d = result->diagnostics;
        EXPECT_EQ(d.decision, c.decision) << c.version;
        EXPECT_EQ(d.httpStatus, 200);
        EXPECT_EQ(d.manifestVersion, c.version);
        EXPECT_EQ(d.currentVersion, "0.1.14");
        // The manifest is returned only with update_available; the diagnostics are filled in
        // either way.
        if (d.decision == "update_available") {
            EXPECT_EQ(result->manifest, manifest);
        } else {
            EXPECT_EQ(result->manifest, std::nullopt);
        }
    }
}

TEST_F(LiveUpdate, NoContentMeansNoUpdateAndKeepsTheBaseUrlAsGiven) {
    // The trailing "//" shows that apiBaseUrl reports the base exactly as given, while requestUrl
    // is built from it without those slashes.
    std::string base_url = reply(204, "x") + "//";
    auto result = check_update_manifest(base_url, "0.1.14", options_);
    ASSERT_TRUE(result) << result.error();
    std::string out;
    write_update_check_result(*result, out);
    // A 204 gives no_update and a null manifest even though the peer was asked to send the body
    // "x".
    EXPECT_EQ(
        out,
        fmt::format(R"({{"manifest":null,"diagnostics":{{"apiBaseUrl":"{}","currentVersion":)"
                    R"("0.1.14","requestUrl":"{}/updates/windows/latest?current_version=)"
                    R"(0.1.14","httpStatus":204,"manifestVersion":null,"decision":"no_update"}}}})",
                    base_url, reply(204, "x")));
}

TEST_F(LiveUpdate, CheckFailures) {
    auto lacking_sha = manifest_text(manifest_of("0.1.15"));
    // Erases the 14 characters of the "sha256":"00", entry, leaving a manifest without one
    // required field.
    lacking_sha.replace(lacking_sha.find(R"("sha256":"00",)"), 14, "");
    // Known statuses are named with their reason phrase and 418 gets "<unknown status code>"; 299
    // is not refused as a status, but its empty body fails to decode, as do a body without a
    // field, HTML and an empty 200.
    const std::pair<std::string, std::string> cases[] = {
        {reply(404, "missing"), "Update check failed with HTTP 404 Not Found"},
        {reply(503, ""), "Update check failed with HTTP 503 Service Unavailable"},
        {reply(299, ""), "error decoding response body"},
        {reply(418, ""), "Update check failed with HTTP 418 <unknown status code>"},
        {reply(200, lacking_sha), "error decoding response body"},
        {reply(200, "<html></html>"), "error decoding response body"},
        {reply(200, ""), "error decoding response body"},
    };
    for (const auto& [url, text] : cases) {
        auto result = check_update_manifest(url, "0.1.14", options_);
        ASSERT_FALSE(result) << url;
        EXPECT_EQ(result.error(), text);
    }
    // Transport failures are the client's own text, with nothing around it.
    std::string refused_url = fmt::format("http://127.0.0.1:{}", testing::refused_port());
    auto refused = check_update_manifest(refused_url, "0.1.14", options_);
    ASSERT_FALSE(refused);
    EXPECT_EQ(testing::before_timing(refused.error()),
              testing::before_timing(testing::curl_failure_text(refused_url)));
    // A string that is no URL fails with a text starting "URL rejected".
    EXPECT_TRUE(
        check_update_manifest("not a url", "0.1.14", options_).error().starts_with("URL rejected"));
}

TEST_F(LiveUpdate, InstallsWhenTheDigestMatchesInAnyLetterCase) {
    std::string bytes = installer("started");
    std::string upper = sha256_hex(bytes);
    // Upper-casing the expected digest shows that the comparison ignores letter case.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Reached through one redirect.
    std::string url =
        fmt::format("{}/redirect/1/302/reply/200/{}", base(), testing::base64url(bytes));
    // The colon, slash and question mark become underscores while the spaces stay, so "RUDI Quote:
    // setup/1?.sh" is saved as "RUDI Quote_ setup_1_.sh".
    auto installed = apply_update(download(url, upper, "RUDI Quote: setup/1?.sh"), options_);
    ASSERT_TRUE(installed) << installed.error();
    fs::path saved = tmp_->path() / "rudi-quote-updates" / "RUDI Quote_ setup_1_.sh";
    EXPECT_EQ(read_file(saved), bytes);
    // The saved script needs the owner's execute bit to be started as a program.
    EXPECT_NE(fs::status(saved).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(marker_appears("started"));
}

TEST_F(LiveUpdate, SecondInstallReplacesTheFile) {
    for (const char* marker : {"first", "second"}) {
        std::string bytes = installer(marker);
        // Both runs use the same filename with different bytes and markers, so a stale first copy
        // would show in the read or in a missing second marker.
        auto m = download(reply(200, bytes), sha256_hex(bytes), "setup.sh");
        ASSERT_TRUE(apply_update(m, options_));
        EXPECT_EQ(read_file(tmp_->path() / "rudi-quote-updates" / "setup.sh"), bytes);
        EXPECT_TRUE(marker_appears(marker));
    }
}

// The manifest's size bounds the download: exactly that many bytes or fewer install, one byte
// more stops it (announced or still arriving) and nothing is written.
TEST_F(LiveUpdate, DownloadBeyondTheManifestsSizeStopsAndWritesNothing) {
    std::string bytes = installer("started");
    struct Case {
        std::string url;
        std::uint64_t size;
        bool installs;
    };
    // With an installer of n bytes, sizes n and n + 1000 install while n - 1 and 0 fail; /endless
    // never finishes, so its download must stop itself, and /announce/1000001 declares one byte
    // more than the manifest's 1000000.
    const Case cases[] = {
        {reply(200, bytes), bytes.size(), true},
        {reply(200, bytes), bytes.size() + 1000, true},
        {reply(200, bytes), bytes.size() - 1, false},
        {reply(200, bytes), 0, false},
        {base() + "/endless", 3 * 1024 * 1024 + 1, false},
        {base() + "/announce/1000001", 1000000, false},
    };
    for (const auto& c : cases) {
        // Each case starts without the download folder, so the check at its end proves that this
        // case created nothing.
        fs::remove_all(tmp_->path() / "rudi-quote-updates");
        auto m = download(c.url, sha256_hex(bytes), "setup.sh");
        m.size = c.size;
        auto result = apply_update(m, options_);
        EXPECT_EQ(result.has_value(), c.installs) << c.url << " " << c.size;
        if (c.installs) {
            EXPECT_TRUE(marker_appears("started"));
            continue;
        }
        EXPECT_EQ(result.error(), fmt::format("Update download too large: more than the "
                                              "manifest's size of {} bytes",
                                              c.size));
        EXPECT_FALSE(fs::exists(tmp_->path() / "rudi-quote-updates")) << c.url;
    }
}

TEST_F(LiveUpdate, UpdateDocumentBeyondOneMebibyteFailsNamingTheLimit) {
    // The check reads at most 1048576 bytes: an endless body and an announced length of 1048577,
    // one byte over, both fail.
    for (std::string url : {base() + "/endless", base() + "/announce/1048577"}) {
        auto result = check_update_manifest(url, "0.1.14", options_);
        ASSERT_FALSE(result) << url;
        EXPECT_EQ(result.error(), "Update document too large: more than 1 MiB");
    }
    // A document of exactly the limit is read (and is no manifest).
    auto within = check_update_manifest(base() + "/json-text/1048576/chunked", "0.1.14", options_);
    EXPECT_EQ(within.error(), "error decoding response body");
}

TEST_F(LiveUpdate, MismatchWritesNothing) {
    std::string bytes = installer("never");
    std::string digest = sha256_hex(bytes);
    // The digest is compared whole: a trailing space, a "sha256:" prefix or another value all
    // mismatch, and the error quotes the given text and the computed lower-case digest.
    for (const std::string& given : {digest + " ", "sha256:" + digest, std::string("00")}) {
        auto result = apply_update(download(reply(200, bytes), given, "setup.sh"), options_);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "Update hash mismatch: expected " + given + ", got " + digest);
    }
    // Checked once after all three attempts, so none of them may have created the folder.
    EXPECT_FALSE(fs::exists(tmp_->path() / "rudi-quote-updates"));
}

TEST_F(LiveUpdate, DownloadFailures) {
    // Each case here fails at the download, before its empty expected digest would matter.
    auto not_found = apply_update(download(reply(404, "no"), "", "setup.sh"), options_);
    EXPECT_EQ(not_found.error(), "Update download failed with HTTP 404 Not Found");
    std::string refused_url = fmt::format("http://127.0.0.1:{}/x", testing::refused_port());
    auto refused = apply_update(download(refused_url, "", "setup.sh"), options_);
    EXPECT_EQ(testing::before_timing(refused.error()),
              testing::before_timing(testing::curl_failure_text(refused_url)));
    EXPECT_TRUE(
        apply_update(download("", "", "setup.sh"), options_).error().starts_with("URL rejected"));
    EXPECT_FALSE(fs::exists(tmp_->path() / "rudi-quote-updates"));
}

TEST_F(LiveUpdate, NamesThatAreNoFileFailAtTheWrite) {
    std::string bytes = installer("never");
    // The sanitised name is joined to the download folder: "", "." and ".." name a folder rather
    // than a file, so opening it for writing fails with EISDIR, and a NUL byte is refused with
    // EINVAL.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Is a directory (os error 21)"},
        {".", "Is a directory (os error 21)"},
        {"..", "Is a directory (os error 21)"},
        {std::string("setup\0.sh", 9), "Invalid argument (os error 22)"},
    };
    for (const auto& [name, text] : cases) {
        auto result = apply_update(download(reply(200, bytes), sha256_hex(bytes), name), options_);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error(), text) << name;
    }
    // The folder exists but stays empty, so each failure comes at the write, after the digest
    // matched.
    EXPECT_TRUE(fs::is_empty(tmp_->path() / "rudi-quote-updates"));
}

TEST_F(LiveUpdate, EmptyDownloadOf204AndFilesThatAreNoProgram) {
    // A 204 carries no body, so the download is empty and matches the empty digest; the empty file
    // is written and then fails to start with ENOEXEC.
    auto empty =
        apply_update(download(reply(204, "ignored"), sha256_hex(""), "empty.sh"), options_);
    EXPECT_EQ(empty.error(), "Exec format error (os error 8)");
    EXPECT_EQ(read_file(tmp_->path() / "rudi-quote-updates" / "empty.sh"), "");
    // Here the manifest expects the digest of "x", but the 204 delivers nothing, so the digests
    // differ.
    auto announced_other =
        apply_update(download(reply(204, "x"), sha256_hex("x"), "empty.sh"), options_);
    EXPECT_EQ(announced_other.error(),
              "Update hash mismatch: expected " + sha256_hex("x") + ", got " + sha256_hex(""));
    // A text file with no interpreter line is saved, but it cannot be started.
    std::string text = "just text, no program";
    auto not_program =
        apply_update(download(reply(200, text), sha256_hex(text), "notes.txt"), options_);
    EXPECT_EQ(not_program.error(), "Exec format error (os error 8)");
    EXPECT_TRUE(fs::exists(tmp_->path() / "rudi-quote-updates" / "notes.txt"));
}

TEST_F(LiveUpdate, DownloadFolderIsTightenedOrRefused) {
    fs::path folder = tmp_->path() / "rudi-quote-updates";
    fs::create_directories(folder);
    // All permission bits set, group and others write included, so apply_update has to tighten the
    // folder.
    fs::permissions(folder, fs::perms::all);
    std::string bytes = installer("started");
    auto m = download(reply(200, bytes), sha256_hex(bytes), "setup.sh");
    ASSERT_TRUE(apply_update(m, options_));
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_TRUE(marker_appears("started"));

    // Changing the owner needs root; once uid 65534 owns the folder, apply_update refuses it with
    // EACCES.
    if (geteuid() != 0) GTEST_SKIP() << "handing the folder to another user needs root";
    // The earlier file is removed so the final check shows that the refused run wrote nothing.
    fs::remove(folder / "setup.sh");
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_EQ(apply_update(m, options_).error(), "Permission denied (os error 13)");
    EXPECT_FALSE(fs::exists(folder / "setup.sh"));
}

TEST_F(LiveUpdate, RefusesADownloadFolderThatIsALink) {
    fs::create_directories(tmp_->path() / "elsewhere");
    // The download folder is a symlink to another folder, which must be refused rather than
    // followed, leaving elsewhere empty.
    fs::create_directory_symlink(tmp_->path() / "elsewhere", tmp_->path() / "rudi-quote-updates");
    std::string bytes = installer("never");
    auto result =
        apply_update(download(reply(200, bytes), sha256_hex(bytes), "setup.sh"), options_);
    EXPECT_EQ(result.error(), "Permission denied (os error 13)");
    EXPECT_TRUE(fs::is_empty(tmp_->path() / "elsewhere"));
}

TEST_F(LiveUpdate, DoesNotWriteThroughALink) {
    fs::create_directories(tmp_->path() / "rudi-quote-updates");
    // A dangling link sits where the installer would be saved; the write has to fail rather than
    // create the link's target.
    fs::create_symlink(tmp_->path() / "elsewhere.sh",
                       tmp_->path() / "rudi-quote-updates" / "setup.sh");
    std::string bytes = installer("never");
    auto result =
        apply_update(download(reply(200, bytes), sha256_hex(bytes), "setup.sh"), options_);
    EXPECT_FALSE(result);
    EXPECT_FALSE(fs::exists(tmp_->path() / "elsewhere.sh"));
}

}  // namespace
}  // namespace rudi::gateway
