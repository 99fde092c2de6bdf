/*
 * Looks up an embedded interface file by path and expands its Brotli data in one call. Data that
 * does not decode, or an unmatched path in a table without an entry page, throws
 * std::runtime_error.
 */
#include "host/ressources.hpp"

#include <brotli/decode.h>

#include <stdexcept>

namespace kemora {

const Ressource& trouverRessource(std::string_view chemin) {
  if (auto q = chemin.find_first_of("?#"); q != std::string_view::npos) chemin = chemin.substr(0, q);
  const Ressource* entree = nullptr;
  for (const auto& r : ressourcesEmbarquees()) {
    if (r.chemin == chemin) return r;
    if (r.chemin == "/index.html") entree = &r;
  }
  if (!entree) throw std::runtime_error("l’interface n’est pas incluse dans l’exécutable");
  return *entree;
}

std::string decompresser(const Ressource& r) {
  std::string sortie(r.tailleOriginale, '\0');
  // Holds the buffer's capacity going in and the number of bytes written coming out.
  size_t taille = sortie.size();
  if (BrotliDecoderDecompress(r.taille, r.donnees, &taille, reinterpret_cast<uint8_t*>(sortie.data())) !=
      BROTLI_DECODER_RESULT_SUCCESS)
    throw std::runtime_error("ressource endommagée : " + std::string(r.chemin));
  sortie.resize(taille);
  return sortie;
}

}  // namespace kemora
