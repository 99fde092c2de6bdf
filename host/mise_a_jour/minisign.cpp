/*
 * Reads minisign public keys and signatures from text and checks a signature against bytes fed in
 * pieces. Both readers go the same way: undo the Base64 wrapping of the whole file if there is
 * one, split into lines, decode, check the exact length, then cut at fixed offsets. A verification
 * is built from the two results, takes the bytes in file order through `ajouter`, and answers
 * through `valide` after the last one. Unreadable text throws Refus, while a signature that does
 * not hold gives false.
 */
#include "host/mise_a_jour/minisign.hpp"

#include <cstring>
#include <optional>
#include <vector>

#include "core/store/refus.hpp"

namespace kemora::maj {

namespace {

void initialiserSodium() {
  // Calling sodium_init again is harmless: it returns 1 when the library is already initialised,
  // and only a negative value is a failure.
  if (sodium_init() < 0) throw Refus("bibliothèque de chiffrement indisponible");
}

std::string_view sansEspaces(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
  return t;
}

// The views point into the text given, which must outlive them; the readers keep it in `fichier`.
// Empty lines are dropped at the end only: "a\r\nb\n\n" gives "a" and "b".
std::vector<std::string_view> lignes(std::string_view t) {
  std::vector<std::string_view> r;
  while (!t.empty()) {
    const auto p = t.find('\n');
    std::string_view l = t.substr(0, p);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    r.push_back(l);
    if (p == std::string_view::npos) break;
    t.remove_prefix(p + 1);
  }
  while (!r.empty() && r.back().empty()) r.pop_back();
  return r;
}

constexpr std::string_view prefixeNonVerifie = "untrusted comment:";
constexpr std::string_view prefixeConfiance = "trusted comment: ";

// The file's text: as it is, or decoded from the Base64 wrapping the settings and manifests use.
std::string texteDuFichier(std::string_view texte) {
  texte = sansEspaces(texte);
  if (texte.starts_with(prefixeNonVerifie)) return std::string(texte);
  // The decoded text is kept only if it begins like a minisign file. A bare key line is valid
  // Base64 too, but decodes to raw bytes, fails this test and is returned as it came.
  if (auto d = decoderBase64(texte); d && std::string_view(*d).starts_with(prefixeNonVerifie)) return *d;
  return std::string(texte);
}

template <std::size_t N>
void copier(std::array<unsigned char, N>& dest, std::string_view source) {
  // Reads N bytes without looking at the length of `source`: the callers check the decoded size
  // first.
  std::memcpy(dest.data(), source.data(), N);
}

}  // namespace

std::optional<std::string> decoderBase64(std::string_view texte) {
  initialiserSodium();
  // An upper bound, cut to the true length afterwards: the 56 characters of a key line get 56 / 4
  // * 3 + 3 = 45 bytes of room for 42 decoded.
  std::string sortie(texte.size() / 4 * 3 + 3, '\0');
  std::size_t longueur = 0;
  const char* fin = nullptr;
  // Given `fin`, libsodium can stop at a foreign character and still report success; comparing it
  // with the end of the text is what refuses anything left over.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(sortie.data()), sortie.size(), texte.data(), texte.size(), nullptr,
                        &longueur, &fin, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fin != texte.data() + texte.size())
    return std::nullopt;
  sortie.resize(longueur);
  return sortie;
}

ClePublique lireClePublique(std::string_view texte) {
  const std::string fichier = texteDuFichier(texte);
  const auto l = lignes(fichier);
  // The key line alone is accepted too: it is what minisign prints with -P.
  std::string_view ligneCle;
  if (l.size() == 2 && l[0].starts_with(prefixeNonVerifie))
    ligneCle = l[1];
  else if (l.size() == 1)
    ligneCle = l[0];
  else
    throw Refus("clé publique de mise à jour illisible");
  const auto octets = decoderBase64(sansEspaces(ligneCle));
  // 2 + 8 + 32 = 42 bytes: the exact size is what makes the cuts at 2 and 10 below stay within the
  // data.
  if (!octets || octets->size() != 42 || octets->substr(0, 2) != "Ed") throw Refus("clé publique de mise à jour illisible");
  ClePublique c;
  copier(c.identifiant, std::string_view(*octets).substr(2, 8));
  copier(c.cle, std::string_view(*octets).substr(10, 32));
  return c;
}

SignatureMinisign lireSignature(std::string_view texte) {
  const std::string fichier = texteDuFichier(texte);
  const auto l = lignes(fichier);
  if (l.size() != 4 || !l[0].starts_with(prefixeNonVerifie) || !l[2].starts_with(prefixeConfiance))
    throw Refus("signature de la mise à jour illisible");
  const auto premiere = decoderBase64(sansEspaces(l[1]));
  const auto globale = decoderBase64(sansEspaces(l[3]));
  if (!premiere || premiere->size() != 74 || !globale || globale->size() != 64)
    throw Refus("signature de la mise à jour illisible");
  SignatureMinisign s;
  const std::string_view algorithme = std::string_view(*premiere).substr(0, 2);
  if (algorithme == "ED")
    s.surEmpreinte = true;
  else if (algorithme == "Ed")
    s.surEmpreinte = false;
  else
    throw Refus("signature de la mise à jour illisible");
  copier(s.identifiant, std::string_view(*premiere).substr(2, 8));
  copier(s.signature, std::string_view(*premiere).substr(10, 64));
  // Kept with its inner and trailing spaces, because the global signature covers these exact
  // bytes.
  s.commentaireDeConfiance = std::string(l[2].substr(prefixeConfiance.size()));
  copier(s.signatureGlobale, *globale);
  return s;
}

VerificationMinisign::VerificationMinisign(const ClePublique& cle, const SignatureMinisign& signature)
    : cle_(cle), signature_(signature) {
  initialiserSodium();
  crypto_generichash_init(&etat_, nullptr, 0, crypto_generichash_BYTES_MAX);
}

void VerificationMinisign::ajouter(const char* octets, std::size_t taille) {
  // A digest needs the same small state whatever the file's size, while the other form keeps the
  // whole file in memory until `valide`.
  if (signature_.surEmpreinte)
    crypto_generichash_update(&etat_, reinterpret_cast<const unsigned char*>(octets), taille);
  else
    entier_.append(octets, taille);
}

bool VerificationMinisign::valide() {
  // A signature that names another key is turned down before any computation.
  if (cle_.identifiant != signature_.identifiant) return false;
  bool fichier = false;
  if (signature_.surEmpreinte) {
    unsigned char empreinte[crypto_generichash_BYTES_MAX];
    // This finishes the digest state, so no bytes can be added afterwards and the question is to
    // be asked once per object.
    crypto_generichash_final(&etat_, empreinte, sizeof empreinte);
    fichier = crypto_sign_verify_detached(signature_.signature.data(), empreinte, sizeof empreinte, cle_.cle.data()) == 0;
  } else {
    fichier = crypto_sign_verify_detached(signature_.signature.data(), reinterpret_cast<const unsigned char*>(entier_.data()),
                                          entier_.size(), cle_.cle.data()) == 0;
  }
  if (!fichier) return false;
  // The trusted comment is bound to the file's signature: neither can be swapped.
  std::string global(reinterpret_cast<const char*>(signature_.signature.data()), signature_.signature.size());
  // The signed message is the 64 raw bytes of the first signature followed by the comment: a
  // comment of 20 bytes makes 84.
  global += signature_.commentaireDeConfiance;
  return crypto_sign_verify_detached(signature_.signatureGlobale.data(), reinterpret_cast<const unsigned char*>(global.data()),
                                     global.size(), cle_.cle.data()) == 0;
}

}  // namespace kemora::maj
