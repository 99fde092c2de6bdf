// Build step: compresses every file of the built interface with Brotli into a C++ table
// that the executable carries, so the window and --serve need no file beside them.
#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static std::string typeDeContenu(const fs::path& p) {
  const std::string e = p.extension().string();
  if (e == ".html") return "text/html; charset=utf-8";
  if (e == ".js" || e == ".mjs") return "text/javascript; charset=utf-8";
  if (e == ".css") return "text/css; charset=utf-8";
  if (e == ".json") return "application/json";
  if (e == ".svg") return "image/svg+xml";
  if (e == ".png") return "image/png";
  if (e == ".ico") return "image/x-icon";
  if (e == ".woff2") return "font/woff2";
  if (e == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage : kemora_generer_ressources DOSSIER SORTIE.cpp\n";
    return 2;
  }
  const fs::path racine = argv[1];
  std::vector<fs::path> fichiers;
  for (const auto& e : fs::recursive_directory_iterator(racine))
    if (e.is_regular_file()) fichiers.push_back(e.path());
  std::sort(fichiers.begin(), fichiers.end());

  std::ostringstream out;
  out << "// Generated at build time from the built interface. Do not edit.\n"
         "#include \"host/ressources.hpp\"\n\nnamespace kemora {\nnamespace {\n";
  std::ostringstream table;
  int i = 0;
  for (const auto& f : fichiers) {
    std::ifstream in(f, std::ios::binary);
    std::string brut((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> comp(BrotliEncoderMaxCompressedSize(brut.size()) + 64);
    size_t taille = comp.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, brut.size(),
                               reinterpret_cast<const uint8_t*>(brut.data()), &taille, comp.data())) {
      std::cerr << "compression impossible : " << f << "\n";
      return 1;
    }
    out << "const unsigned char d" << i << "[] = {";
    for (size_t k = 0; k < taille; ++k) out << (k % 24 == 0 ? "\n" : "") << static_cast<int>(comp[k]) << ',';
    out << "};\n";
    table << "    {\"/" << fs::relative(f, racine).generic_string() << "\", \"" << typeDeContenu(f) << "\", d" << i
          << ", " << taille << ", " << brut.size() << "},\n";
    ++i;
  }
  out << "const Ressource table[] = {\n" << table.str() << "};\n}  // namespace\n\n"
      << "std::span<const Ressource> ressourcesEmbarquees() { return table; }\n\n}  // namespace kemora\n";
  fs::create_directories(fs::path(argv[2]).parent_path());
  std::ofstream(argv[2]) << out.str();
  return 0;
}
