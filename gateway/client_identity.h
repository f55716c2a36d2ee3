#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rudi::gateway {

// The client certificate offered on every request, as the PKCS#12 archive that holds it.
struct ClientIdentity {
    std::string p12;
    std::string password;
};

// The archive at `file` when it opens with `password` and holds a certificate whose private
// key is usable; otherwise none. A missing or faulty file is no error: the request then goes
// out without a client certificate and the server decides.
std::optional<ClientIdentity> load_client_identity(const std::filesystem::path& file,
                                                   std::string_view password);

// "assets/rudi-quote-client.p12" in the folder of the executable; none when that folder is
// unknown.
std::optional<std::filesystem::path> default_identity_file();

// The password of the client certificate, fixed when the program is built.
std::string_view client_certificate_password();

}  // namespace rudi::gateway
