#include "gateway/client_identity.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include "base/unique_c_ptr.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace rudi::gateway {
namespace {

// A certificate chain goes with every certificate in it.
void free_chain(STACK_OF(X509) * chain) { sk_X509_pop_free(chain, X509_free); }

bool holds_usable_identity(const std::string& bytes, const std::string& password) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    UniqueCPtr<PKCS12, PKCS12_free> archive(
        d2i_PKCS12(nullptr, &data, static_cast<long>(bytes.size())));
    if (!archive) return false;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    int parsed = PKCS12_parse(archive.get(), password.c_str(), &key, &cert, &chain);
    UniqueCPtr<EVP_PKEY, EVP_PKEY_free> key_owner(key);
    UniqueCPtr<X509, X509_free> cert_owner(cert);
    UniqueCPtr<STACK_OF(X509), free_chain> chain_owner(chain);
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
