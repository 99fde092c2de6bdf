/*
 * Makes a throwaway Ed25519 key pair and signs texts with it, so that a test holds both the public
 * key and matching signatures. The constructor draws the keys and a random identifier, which the
 * key text and every signature carry. Binary lines are encoded in Base64, then the finished file
 * is encoded once more.
 */
#pragma once
// The publishing side of update packages, for the tests only: a key pair made by libsodium and
// minisign signatures in their text form (Base64 of the file, as manifests carry them).
#include <sodium.h>

#include <array>
#include <string>

namespace kemora::test {

inline std::string base64(const std::string& octets) {
  // The length counts a final NUL, dropped by the resize below: 3 bytes give 5, and 4 characters
  // remain.
  std::string t(sodium_base64_encoded_len(octets.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(t.data(), t.size(), reinterpret_cast<const unsigned char*>(octets.data()), octets.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  t.resize(t.size() - 1);
  return t;
}

struct CleEssai {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publique{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secrete{};
  std::string identifiant;  // 8 bytes

  CleEssai() {
    // A second call answers 1, not an error, so several keys can be made in one process.
    if (sodium_init() < 0) throw std::runtime_error("libsodium indisponible");
    crypto_sign_keypair(publique.data(), secrete.data());
    identifiant.resize(8);
    randombytes_buf(identifiant.data(), identifiant.size());
  }

  // The key file's text wrapped in Base64: the form of the build setting (152 characters).
  std::string texteClePublique() const {
    std::string id(16, '\0');
    // Bytes are printed last to first: 01 02 ... 08 reads 0807060504030201. Each call also writes
    // a NUL, the last one onto the string's own terminator.
    for (int i = 0; i < 8; ++i) std::snprintf(id.data() + 2 * i, 3, "%02X", static_cast<unsigned char>(identifiant[7 - i]));
    const std::string fichier = "untrusted comment: minisign public key: " + id + "\n" +
                                base64("Ed" + identifiant + std::string(reinterpret_cast<const char*>(publique.data()), 32)) + "\n";
    return base64(fichier);
  }

  std::string signature(const std::string& contenu, bool surEmpreinte = true,
                        const std::string& commentaire = "timestamp:1765000000\tfile:paquet.tar.gz") const {
    std::string message = contenu;
    // The prefix must match what was signed: "ED" for the 64-byte BLAKE2b hash, "Ed" for the
    // content itself.
    if (surEmpreinte) {
      unsigned char h[crypto_generichash_BYTES_MAX];
      crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(contenu.data()), contenu.size(), nullptr, 0);
      message.assign(reinterpret_cast<const char*>(h), sizeof h);
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), secrete.data());
    const std::string s(reinterpret_cast<const char*>(sig), sizeof sig);
    // The second signature covers the first one plus the trusted comment, so changing either
    // invalidates it.
    const std::string global = s + commentaire;
    unsigned char g[crypto_sign_BYTES];
    crypto_sign_detached(g, nullptr, reinterpret_cast<const unsigned char*>(global.data()), global.size(), secrete.data());
    const std::string fichier = "untrusted comment: signature from minisign secret key\n" +
                                base64(std::string(surEmpreinte ? "ED" : "Ed") + identifiant + s) + "\ntrusted comment: " +
                                commentaire + "\n" + base64(std::string(reinterpret_cast<const char*>(g), sizeof g)) + "\n";
    return base64(fichier);
  }
};

}  // namespace kemora::test
