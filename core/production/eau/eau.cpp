#include "core/production/eau/eau.hpp"

#include "core/registre/arguments.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/eau/controle.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::eau {

namespace {

// HH:MM of a real time of day.
bool heureValide(std::string_view h) {
  auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  if (h.size() != 5 || h[2] != ':' || !chiffre(h[0]) || !chiffre(h[1]) || !chiffre(h[3]) || !chiffre(h[4]))
    return false;
  return (h[0] - '0') * 10 + (h[1] - '0') <= 23 && (h[3] - '0') * 10 + (h[4] - '0') <= 59;
}

json::object controler(Store& store, const json::object& f, const json::object*, bool) {
  const std::string bassinId = std::string(texteArgument(f, "bassinId")), date = std::string(texteArgument(f, "date")), heure = std::string(texteArgument(f, "heure"));
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  if (bassinId.empty() || !ctx.bassin(bassinId)) throw RefusFormulaire("bassinId", "Choisissez un bassin.");
  if (!dateBienFormee(date) || date > dateDuJour(store.horloge()))
    throw RefusFormulaire("date", "La date du relevé ne peut pas être dans le futur.");
  if (!heureValide(heure)) throw RefusFormulaire("heure", "Heure invalide.");

  json::object fiche{{"bassinId", bassinId}, {"date", date}, {"heure", heure}};
  bool uneMesure = false;
  for (const auto& m : mesuresEau()) {
    const json::value* v = f.if_contains(m.cle);
    // Not taken: stored as null, never 0.
    if (!v || v->is_null() || (v->is_string() && sansEspaces(v->get_string()).empty())) {
      fiche[m.cle] = nullptr;
      continue;
    }
    const auto x = decimalDuChamp(f, m.cle);
    if (!x || *x < 0) throw RefusFormulaire(std::string(m.cle), std::string(m.libelle) + " : valeur invalide.");
    fiche[m.cle] = *x;
    uneMesure = true;
  }
  if (!uneMesure) throw RefusFormulaire("temperature", "Saisissez au moins une mesure.");
  if (fiche.at("ph").is_number() && fiche.at("ph").to_number<double>() > 14)
    throw RefusFormulaire("ph", "Le pH va de 0 à 14.");
  if (fiche.at("temperature").is_number() && fiche.at("temperature").to_number<double>() > 45)
    throw RefusFormulaire("temperature", "Température invalide.");
  if (fiche.at("renouvellement").is_number() && fiche.at("renouvellement").to_number<double>() > 1000)
    throw RefusFormulaire("renouvellement", "Renouvellement invalide.");
  fiche["observations"] = sansEspaces(std::string(texteArgument(f, "observations")));
  return fiche;
}

// The reading just recorded, judged with the pond's dominant species.
std::string noticeEnregistrement(Store& store, const json::object& releve, bool) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const auto constats = controlerEau(releve, especeDominante(ctx, texteChamp(releve, "bassinId")));
  const std::string debut = "Relevé " + std::string(texteChamp(releve, "code")) + " enregistré · ";
  return constats.empty() ? debut + "paramètres dans les normes." : debut + texteConstats(constats);
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "eau";
  r.table = "eau";
  r.prefixe = "EAU";
  r.lectureCode = LectureCode::ChiffresFinaux;
  r.notices = {.cree = "",
               .modifie = "",
               .supprime = "Relevé supprimé.",
               .introuvableModification = "Relevé introuvable.",
               .introuvableSuppression = "Relevé introuvable : suppression refusée.",
               .nonModifiable = "Un relevé ne se modifie pas : supprimez-le puis saisissez-le à nouveau."};
  r.modifiable = false;
  r.tablesLues = {tablesProduction.begin(), tablesProduction.end()};
  r.noticeEnregistrement = noticeEnregistrement;
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
  registre.ajouter("eau.historique", [](Noyau& n, const json::object& a) -> json::value {
    return historique(n.store, texteArgument(a, "bassinId"));
  });
}

}  // namespace kemora::eau
