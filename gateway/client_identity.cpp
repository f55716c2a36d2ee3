#include "gateway/client_identity.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

#include "platform/files.h"
#include "platform/folders.h"

namespace rudi::gateway {
namespace {

struct Pkcs12Free {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CertFree {
    void operator()(X509* p) const { X509_free(p); }
};
struct ChainFree {
    void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};

bool holds_usable_identity(const std::string& bytes, const std::string& password) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::unique_ptr<PKCS12, Pkcs12Free> archive(
        d2i_PKCS12(nullptr, &data, static_cast<long>(bytes.size())));
    if (!archive) return false;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    int parsed = PKCS12_parse(archive.get(), password.c_str(), &key, &cert, &chain);
    std::unique_ptr<EVP_PKEY, KeyFree> key_owner(key);
    std::unique_ptr<X509, CertFree> cert_owner(cert);
    std::unique_ptr<STACK_OF(X509), ChainFree> chain_owner(chain);
    bool usable =
        parsed == 1 && key != nullptr && cert != nullptr && X509_check_private_key(cert, key) == 1;
    // A refused archive leaves its reasons on this thread's error queue, where the TLS
    // layer would later take them for its own.
    ERR_clear_error();
    return usable;
}

}  // namespace

std::optional<ClientIdentity> load_client_identity(const std::filesystem::path& file,
                                                   std::string_view password) {
    // A folder or a read error counts as a missing file.
    auto bytes = platform::read_whole_file(file);
    if (!bytes) return std::nullopt;
    ClientIdentity identity{std::move(*bytes), std::string(password)};
    if (!holds_usable_identity(identity.p12, identity.password)) return std::nullopt;
    return identity;
}

std::optional<std::filesystem::path> default_identity_file() {
    auto folder = platform::executable_folder();
    if (!folder) return std::nullopt;
    return *folder / "assets" / "rudi-quote-client.p12";
}

std::string_view client_certificate_password() { return RUDI_CLIENT_CERT_PASSWORD; }

}  // namespace rudi::gateway
