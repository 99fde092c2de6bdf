/*
 * Wraps one OpenSSL digest context: created on construction, fed in order, read once as
 * hexadecimal.
 */
#include "core/sauvegarde/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace kemora {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1) {
    // The destructor does not run when the constructor throws, so the context is freed here;
    // freeing null is harmless.
    EVP_MD_CTX_free(ctx_);
    throw std::runtime_error("SHA-256 indisponible");
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::ajouter(std::string_view morceau) { EVP_DigestUpdate(ctx_, morceau.data(), morceau.size()); }

std::string Sha256::hex() {
  static constexpr char chiffres[] = "0123456789abcdef";
  unsigned char somme[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx_, somme, &n);
  std::string s;
  s.reserve(2 * n);
  for (unsigned int i = 0; i < n; ++i) {
    // High half first: byte 0xAF gives "af".
    s += chiffres[somme[i] >> 4];
    s += chiffres[somme[i] & 0xF];
  }
  return s;
}

}  // namespace kemora
