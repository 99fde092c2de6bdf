/*
 * Holds the fixed table that ties each short name to its storage key, its form and the wording
 * shown to users. Lookups go through it by name or by key, and the notices build on the key
 * lookup. The backup bookkeeping keys are not in the table and are recognised apart. Everything is
 * constant, so the pointers and views taken from the table stay valid for the whole run.
 */
#include "core/store/cles.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace kemora {

namespace {
using enum Forme;
// Keys cannot be derived from the short names: "personnel" is stored under "kemora-pisci-rh-v1",
// and "structure" has no version suffix. The array size must follow the number of rows: a row too
// many does not compile, and one too few would leave an empty entry that an empty name would
// match.
constexpr std::array<CleTable, 35> tables{{
    {"structure", "kemora-pisci-structure", Objet, "structure"},
    {"pisciculteurs", "kemora-pisci-pisciculteurs-v1", Liste, "pisciculteurs"},
    {"fermes", "kemora-pisci-fermes-v1", Liste, "fermes"},
    {"bassins", "kemora-pisci-bassins-v1", Liste, "bassins et cages"},
    {"lots", "kemora-pisci-lots-v1", Liste, "lots de poissons"},
    {"geniteurs", "kemora-pisci-geniteurs-v1", Liste, "géniteurs"},
    {"sante", "kemora-pisci-sante-v1", Liste, "santé et mortalités"},
    {"reproduction", "kemora-pisci-reproduction-v1", Liste, "écloserie"},
    {"echantillonnages", "kemora-pisci-echantillonnages-v1", Liste, "échantillonnages"},
    {"eau", "kemora-pisci-qualite-eau-v1", Liste, "qualité de l’eau"},
    {"distributions", "kemora-pisci-distributions-v1", Liste, "rations d’aliment"},
    {"production", "kemora-pisci-production-v1", Liste, "récoltes"},
    {"productionEntrees", "kemora-pisci-production-entrees-stock-v1", Liste, "entrées en stock des récoltes"},
    {"productionJournal", "kemora-pisci-production-journal-stock-v1", Objet, "journal des récoltes"},
    {"stocks", "kemora-pisci-stocks-v1", Liste, "stocks"},
    {"mouvements", "kemora-pisci-stock-mouvements-v1", Liste, "mouvements de stock"},
    {"finances", "kemora-pisci-finances-v1", Liste, "finances"},
    {"ventes", "kemora-pisci-ventes-v1", Liste, "ventes"},
    {"clients", "kemora-pisci-clients-v1", Liste, "clients"},
    {"encaissements", "kemora-pisci-encaissements-v1", Liste, "encaissements"},
    {"journalEncaissement", "kemora-pisci-encaissement-journal-v1", Objet, "journal des encaissements"},
    {"fiscalite", "kemora-pisci-fiscalite-v1", Objet, "fiscalité"},
    {"achats", "kemora-pisci-achats-v1", Liste, "achats"},
    {"equipements", "kemora-pisci-equipements-v1", Liste, "équipements"},
    {"maintenances", "kemora-pisci-equipements-maintenance-v1", Liste, "maintenances"},
    {"personnel", "kemora-pisci-rh-v1", Liste, "personnel"},
    {"presences", "kemora-pisci-rh-presences-v1", Liste, "présences"},
    {"formations", "kemora-pisci-formations-v1", Liste, "formations"},
    {"qualite", "kemora-pisci-qualite-v1", Liste, "qualité et traçabilité"},
    {"logistique", "kemora-pisci-logistique-v1", Liste, "logistique"},
    {"transformation", "kemora-pisci-transformation-v1", Liste, "transformation"},
    {"meteoCache", "kemora-pisci-meteo-cache-v1", Objet, "météo"},
    {"meteoVille", "kemora-pisci-meteo-ville-v1", Objet, "ville météo"},
    {"utilisateurs", "kemora-pisci-utilisateurs-v1", Liste, "utilisateurs"},
    {"contoursSig", "kemora-pisci-sig-contours-v1", Liste, "contours de la carte"},
}};
}  // namespace

std::span<const CleTable> clesTables() { return tables; }

// "kemora-pisci-rh-v1" gives "personnel". For an unknown key the answer is the caller's own view,
// valid only as long as the text behind it.
std::string_view nomRegistre(std::string_view c) {
  const CleTable* t = tableParCle(c);
  return t ? t->registre : c;
}

// The name is copied into a new string, so the notice does not depend on the lifetime of the key
// passed in.
std::string noticeRegistreIllisible(std::string_view c) {
  return "Le registre « " + std::string(nomRegistre(c)) +
         " » est illisible sur cet ordinateur : la modification est refusée pour ne pas effacer son contenu.";
}

std::string avertissementRegistreIllisible(std::string_view c) {
  return "⚠️ Le registre « " + std::string(nomRegistre(c)) +
         " » est illisible sur cet ordinateur : restaurez une sauvegarde (Paramètres › Données et sauvegardes) pour "
         "retrouver son contenu.";
}

// A linear scan, which is enough for a table of 35 rows; the pointer refers to the static table
// and must not be freed.
const CleTable* tableParNom(std::string_view nom) {
  for (const auto& t : tables)
    if (t.nom == nom) return &t;
  return nullptr;
}

const CleTable* tableParCle(std::string_view c) {
  for (const auto& t : tables)
    if (t.cle == c) return &t;
  return nullptr;
}

// Unlike the two lookups above, an unknown name throws, so a misspelt name in code fails at once
// instead of reading or writing under a wrong key.
std::string_view cle(std::string_view nom) {
  if (const auto* t = tableParNom(nom)) return t->cle;
  throw std::out_of_range("table inconnue : " + std::string(nom));
}

// The restore asks this for each table of a file and skips the matches, so the last backup's date
// and size and the automatic setting are not taken from the file.
bool estCleDeSuivi(std::string_view c) {
  return c == cleSauvegardeDerniere || c == cleSauvegardeDerniereAuto || c == cleSauvegardeAutoActive ||
         c == cleSauvegardeDerniereTaille;
}

}  // namespace kemora
