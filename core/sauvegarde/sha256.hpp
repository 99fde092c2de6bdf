#pragma once
// SHA-256 fed piece by piece, so a 60 MB backup is hashed while it is written, in one pass.
// OpenSSL's libcrypto: on this machine about five times faster than libsodium's portable code.
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace kemora {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void ajouter(std::string_view morceau);
  // The 32 bytes as 64 lower-case hexadecimal digits; the object is spent afterwards.
  std::string hex();

 private:
  evp_md_ctx_st* ctx_;
};

}  // namespace kemora
