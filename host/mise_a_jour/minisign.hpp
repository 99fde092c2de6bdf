#pragma once
// Minisign signatures (Ed25519), read from their published text format and checked with
// libsodium:
//   public key: "untrusted comment: …" then Base64 of "Ed" + key id (8 bytes) + key (32 bytes);
//   signature:  "untrusted comment: …", Base64 of algorithm ("Ed" on the file itself, "ED" on its
//               BLAKE2b-512 digest) + key id + signature (64 bytes), "trusted comment: …", and
//               Base64 of the signature (64 bytes) of the first signature followed by that comment.
// Keys and signatures also come as the Base64 text of the whole file (the form the update
// settings and manifests carry); both forms are read.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemora::maj {

struct ClePublique {
  std::array<unsigned char, 8> identifiant{};
  std::array<unsigned char, 32> cle{};
};

struct SignatureMinisign {
  bool surEmpreinte = true;  // "ED": the file's BLAKE2b-512 digest is signed
  std::array<unsigned char, 8> identifiant{};
  std::array<unsigned char, 64> signature{};
  std::string commentaireDeConfiance;
  std::array<unsigned char, 64> signatureGlobale{};
};

// Throw Refus with a French reason when the text is not of that form.
ClePublique lireClePublique(std::string_view texte);
SignatureMinisign lireSignature(std::string_view texte);

// Fed with the file's bytes as they arrive; `valide` says whether the signature holds for them
// under the key (key id, file signature and trusted comment all checked).
class VerificationMinisign {
 public:
  VerificationMinisign(const ClePublique& cle, const SignatureMinisign& signature);
  void ajouter(const char* octets, std::size_t taille);
  bool valide();

 private:
  ClePublique cle_;
  SignatureMinisign signature_;
  crypto_generichash_state etat_{};
  std::string entier_;  // "Ed" signatures are on the whole file
};

// Standard Base64 with padding; nothing when the text is not Base64.
std::optional<std::string> decoderBase64(std::string_view texte);

}  // namespace kemora::maj
