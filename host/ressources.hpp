#pragma once
// The interface's files, Brotli-compressed into the executable at build time.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kemora {

struct Ressource {
  std::string_view chemin;  // "/index.html", "/assets/index-abc.js"
  std::string_view type;    // content type from the extension
  const unsigned char* donnees;
  std::size_t taille;           // compressed
  std::size_t tailleOriginale;  // once decompressed
};

std::span<const Ressource> ressourcesEmbarquees();
// The file at that path; "/" and a path that is not carried answer the entry page.
const Ressource& trouverRessource(std::string_view chemin);
std::string decompresser(const Ressource& r);

}  // namespace kemora
