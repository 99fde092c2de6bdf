/*
 * Registers the commands of the reports page: the page itself, the CSV export and the PDF export.
 * The page is a kept view to which current warnings are added. An export resolves the report's
 * rank, refuses if a table it needs is damaged, reads the sources, computes the figures, builds
 * the table and then the file. The result goes to the host when there is one, otherwise back to
 * the caller as a download. Refusals met while building or writing reach the user behind a prefix
 * naming the format.
 */
#include <sodium.h>

#include "core/oversight/rapports/hote.hpp"
#include "core/oversight/rapports/csv.hpp"
#include "core/oversight/rapports/pdf.hpp"
#include "core/oversight/rapports/rapports.hpp"
#include "core/registre/arguments.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"
#include "core/store/refus.hpp"

namespace kemora::rapports {

namespace {

// Stands in for the file path in the message when there is no host to report one.
constexpr std::string_view telechargements = "Téléchargements du navigateur / ";

struct Etat {
  SourcesRapports sources;
  ChiffresRapports chiffres;
};

// The sources are read first, since the figures are computed from them. The year is the first four
// characters of today's date, so "2025-03-04" gives "2025".
Etat lire(Store& store) {
  Etat e{lireSourcesRapports(store), {}};
  e.chiffres = calculerChiffres(e.sources, dateDuJour(store.horloge()).substr(0, 4));
  return e;
}

// Turns the out-of-range rank of an unknown name into a refusal, so the exports can index the
// catalogue with what this returns.
std::size_t rangDemande(const json::object& args) {
  const std::size_t rang = rangDuRapport(texteArgument(args, "rapport"));
  if (rang >= nombreRapports) throw Refus("Rapport inconnu.");
  return rang;
}

constexpr std::string_view echecCsv = "Impossible d'enregistrer le CSV : ", echecPdf = "Impossible d'exporter le PDF : ";

// What `f` answers; its refusal behind the words the message box shows for the format.
template <class F>
auto avecEchec(std::string_view echec, F&& f) -> decltype(f()) {
  // Only a Refus is caught and rethrown with the prefix; any other exception passes through
  // unchanged.
  try {
    return f();
  } catch (const Refus& r) {
    throw Refus(std::string(echec) + r.what());
  }
}

// An unreadable register reads as empty: its export would be an empty or partial file.
void refuserSiIllisible(Store& store, std::size_t rang, FormatRapport format) {
  // Stops at the first damaged table, so the message names a single register even when several are
  // affected.
  for (std::string_view t : tablesDuRapport(rang, format))
    if (store.estEndommagee(cle(t)))
      throw Refus("Le registre « " + std::string(nomRegistre(cle(t))) +
                  " » est illisible sur cet ordinateur : l’export est refusé pour ne pas livrer un rapport vide ou "
                  "incomplet. Restaurez une sauvegarde (Paramètres › Données et sauvegardes).");
}

json::object vue(Store& store) {
  const Etat e = lire(store);
  const ChiffresRapports& c = e.chiffres;
  json::array cartes{
      json::object{{"libelle", "Poissons"}, {"valeur", afficherNombre(c.poissonsEnBassin)}, {"legende", "en bassin"}},
      json::object{{"libelle", "Récoltes"}, {"valeur", afficherNombre(static_cast<double>(e.sources.production->tables().production->size()))}, {"legende", "enregistrées"}},
      json::object{{"libelle", "Stocks"}, {"valeur", afficherNombre(static_cast<double>(e.sources.stocks->size()))}, {"legende", "lignes disponibles"}},
      json::object{{"libelle", "Solde"}, {"valeur", afficherNombre(c.soldeFinances)}, {"legende", "FCFA"}}};
  json::array liste;
  // The loop index is the rank, which pairs each catalogue entry with its own sentence.
  for (std::size_t i = 0; i < nombreRapports; ++i) {
    const DefinitionRapport& r = catalogueRapports()[i];
    liste.push_back(json::object{{"nom", r.nom}, {"titre", r.carte}, {"icone", r.icone},
                                 {"description", descriptionRapport(i, e.sources, c)}});
  }
  return json::object{{"cartes", std::move(cartes)}, {"rapports", std::move(liste)}};
}

// Kept until one of the tables changes, or the day (the year's deaths, the ponds' status).
std::shared_ptr<const json::object> vueGardee(Store& store) {
  const std::string nom = "rapports.page." + dateDuJour(store.horloge());
  return store.garder<json::object>(
      nom,
      {cle("structure"), cle("pisciculteurs"), cle("fermes"), cle("bassins"), cle("lots"), cle("sante"),
       cle("reproduction"), cle("geniteurs"), cle("echantillonnages"), cle("eau"), cle("production"), cle("stocks"),
       cle("ventes"), cle("encaissements"), cle("achats"), cle("finances"), cle("distributions")},
      [&] { return vue(store); });
}

}  // namespace

// Shifts the clock to local seconds by the offset in force at that moment, then splits them into
// days since 1970 and seconds of the day.
std::string momentExport(const Horloge& horloge) {
  const std::int64_t ms = horloge.maintenantMs();
  const std::int64_t local = ms / 1000 + static_cast<std::int64_t>(horloge.decalageMinutes(ms)) * 60;
  std::int64_t jours = local / 86400, secondes = local % 86400;
  // Division truncates towards zero, so a time before 1970 leaves a negative remainder. With an
  // offset of -60 minutes at instant 0, -3600 s splits into day 0 and -3600; the correction makes
  // it day -1 and 82800, that is 31/12/1969 23:00:00.
  if (secondes < 0) {
    secondes += 86400;
    --jours;
  }
  int annee = 1970;
  unsigned mois = 1, jour = 1;
  dateDepuisJours(jours, annee, mois, jour);
  char t[40];
  std::snprintf(t, sizeof t, "%02u/%02u/%04d %02d:%02d:%02d", jour, mois, annee, static_cast<int>(secondes / 3600),
                static_cast<int>(secondes / 60 % 60), static_cast<int>(secondes % 60));
  return t;
}

// The rank must be below nombreRapports, as it indexes the catalogue. The damage check comes
// before the reading because a damaged register would simply look empty afterwards.
Export construireCsv(Store& store, std::size_t rang) {
  refuserSiIllisible(store, rang, FormatRapport::Csv);
  const Etat e = lire(store);
  const Tableau t = tableauRapport(rang, e.sources, e.chiffres, FormatRapport::Csv, dateDuJour(store.horloge()));
  return {std::string(catalogueRapports()[rang].nom) + ".csv", exporterCsv(t.colonnes, t.lignes)};
}

Export construirePdf(Store& store, std::size_t rang) {
  refuserSiIllisible(store, rang, FormatRapport::Pdf);
  const Etat e = lire(store);
  const Tableau t = tableauRapport(rang, e.sources, e.chiffres, FormatRapport::Pdf, dateDuJour(store.horloge()));
  // The input keeps a pointer to the rows of `t`, so `t` must live until the PDF has been
  // generated. The summary gets the count of those same rows.
  EntreePdf entree{std::string(catalogueRapports()[rang].titre), std::string(texteChamp(e.sources.structure, "nom")), t.colonnes,
                   &t.lignes, resumeRapport(rang, t.lignes.size(), e.sources, e.chiffres), momentExport(store.horloge()),
                   policesRapport()};
  return {std::string(catalogueRapports()[rang].nom) + ".pdf", genererRapportPdf(entree)};
}

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("rapports.page", [](Noyau& noyau, const json::object&) -> json::value {
    // The kept view is shared and const, so it is copied before the warnings go in. They are
    // worked out on every call and stay out of the kept object.
    json::object v = *vueGardee(noyau.store);
    json::array avertissements;
    for (std::string_view t : tablesRapports)
      if (noyau.store.estEndommagee(cle(t))) avertissements.emplace_back(avertissementRegistreIllisible(cle(t)));
    v["registresIllisibles"] = std::move(avertissements);
    return v;
  });

  registre.ajouter("rapports.csv", [](Noyau& noyau, const json::object& args) -> json::value {
    // Resolved outside avecEchec, so an unknown report is refused without the CSV prefix; the PDF
    // command does the same.
    const std::size_t rang = rangDemande(args);
    Export x = avecEchec(echecCsv, [&] { return construireCsv(noyau.store, rang); });
    // Without a host the content travels in the answer for the caller to save.
    if (!noyau.rapports)
      return json::object{{"message", "CSV enregistré : " + std::string(telechargements) + x.nom},
                          {"telechargement", json::object{{"nom", x.nom}, {"contenu", std::move(x.contenu)}}}};
    // Writing can be refused as well as building, so it needs its own wrapping to get the same
    // prefix.
    return avecEchec(echecCsv, [&] {
      return json::object{{"message", "CSV enregistré : " + noyau.rapports->ecrireRapportCsv(x.nom, x.contenu)}};
    });
  });

  registre.ajouter("rapports.pdf", [](Noyau& noyau, const json::object& args) -> json::value {
    const std::size_t rang = rangDemande(args);
    Export x = avecEchec(echecPdf, [&] { return construirePdf(noyau.store, rang); });
    // The whole document encoded at once: padding only at its end.
    std::string base64(sodium_base64_ENCODED_LEN(x.contenu.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    // PDF bytes are not valid JSON text, hence base64. The encoder also writes a terminating zero,
    // and the buffer length counts it.
    sodium_bin2base64(base64.data(), base64.size(), reinterpret_cast<const unsigned char*>(x.contenu.data()),
                      x.contenu.size(), sodium_base64_VARIANT_ORIGINAL);
    // Four bytes of content encode to 8 characters in a buffer of 9; cutting the last one keeps
    // the zero out of the JSON string and out of what the host receives.
    base64.resize(base64.size() - 1);  // the terminating zero
    if (!noyau.rapports)
      return json::object{{"message", "PDF enregistré : " + std::string(telechargements) + x.nom},
                          {"telechargement", json::object{{"nom", x.nom}, {"base64", std::move(base64)}}}};
    // The host receives the base64 text, not the raw bytes, and its answer tells whether the file
    // was also opened, which selects the wording.
    const HoteRapports::Pdf f = avecEchec(echecPdf, [&] { return noyau.rapports->ecrireRapportPdf(x.nom, base64); });
    return json::object{{"message", (f.ouvert ? "PDF enregistré et ouvert : " : "PDF enregistré : ") + f.chemin}};
  });
}

}  // namespace kemora::rapports
