// kemora-generer --taille S|M|L|XL --data-dir DIR [--graine N]: a large cooperative's records in
// DIR/kemora.sqlite, the file the application opens with --data-dir DIR.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/generateur/generateur.hpp"
#include "core/store/horloge.hpp"
#include "core/store/support.hpp"

using namespace kemora;

// Reads the options, generates the whole data set in memory from a size and a seed, writes it to a
// store that must be empty, then prints what was written. It returns 2 for wrong usage, 1 when the
// folder already holds records or the write is refused, and 0 on success.
int main(int argc, char** argv) {
  std::optional<generateur::Taille> taille;
  std::string dossier;
  std::uint64_t graine = 1;
  // Options are read in pairs; an unknown one clears the size and folder, which leads to the usage
  // message below.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--taille") taille = generateur::tailleDepuisTexte(argv[i + 1]);
    else if (option == "--data-dir") dossier = argv[i + 1];
    else if (option == "--graine") graine = std::stoull(argv[i + 1]);
    else taille.reset(), dossier.clear(), i = argc;
  }
  // The program name plus whole pairs makes an odd argc, so an even one means an option without
  // its value.
  if (!taille || dossier.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "Usage : kemora-generer --taille S|M|L|XL --data-dir DOSSIER [--graine N]\n");
    return 2;
  }
  const std::filesystem::path fichier = std::filesystem::path(dossier) / "kemora.sqlite";
  // SQLite can create the file but not its folder, so this comes before the store is opened.
  std::filesystem::create_directories(dossier);
  // Declared before the store that uses it, so it is destroyed after it.
  HorlogeFixe horloge(generateur::instantReference, generateur::decalageReference);
  Store store(std::make_unique<SupportSqlite>(fichier), horloge);
  // Never mixed into existing records: the codes and links would no longer hold.
  if (!store.clesSauvegardees().empty()) {
    std::fprintf(stderr, "Le dossier contient déjà des données : choisissez un dossier vide.\n");
    return 1;
  }
  const generateur::Jeu jeu = generateur::generer(*taille, graine);
  if (!generateur::ecrire(store, jeu)) {
    std::fprintf(stderr, "Écriture refusée par %s.\n", fichier.c_str());
    return 1;
  }
  std::printf("%s : taille %s, graine %llu\n", fichier.c_str(), std::string(generateur::texteTaille(*taille)).c_str(),
              static_cast<unsigned long long>(graine));
  for (const auto& t : jeu.tables)
    if (t.valeur.is_array()) std::printf("  %-40s %8zu enregistrements\n", t.cle.c_str(), t.valeur.get_array().size());
  std::printf("  texte stocké : %zu octets ; sauvegarde : %zu octets\n", jeu.octetsStockes,
              jeu.octetsSauvegarde);
  std::printf("  les dates s’arrêtent au %s : lancer l’application avec --now %s\n",
              std::string(generateur::jourReference).c_str(), "2025-06-14T10:00:00Z");
  return 0;
}
