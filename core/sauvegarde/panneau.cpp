#include "core/sauvegarde/panneau.hpp"

#include <array>
#include <cstdio>

#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"
#include "core/sauvegarde/document.hpp"

namespace kemora {

namespace {
constexpr std::array<const char*, 12> moisFrancais{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                   "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr std::int64_t msParJour = 86'400'000;

std::string enregistrements(std::int64_t n) { return afficherNombre(static_cast<double>(n), 0) + " enregistrement(s)"; }

std::string texteDe(const json::object& o, std::string_view cle) {
  const json::value* v = o.if_contains(cle);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}
}  // namespace

std::string afficherInstantLong(std::int64_t instantMs, const Horloge& horloge) {
  const InstantLocal l = instantLocal(instantMs, horloge);
  char heure[8];
  std::snprintf(heure, sizeof heure, "%02d:%02d", l.heure, l.minute);
  return std::to_string(l.jour) + " " + moisFrancais[l.mois - 1] + " " + std::to_string(l.annee) + " à " + heure;
}

json::object etatPanneauSauvegarde(Store& store) {
  json::object etat;
  const auto texte = store.lireTexte(cleSauvegardeDerniere);
  const auto instant = texte ? lireInstantIso(*texte) : std::nullopt;
  if (instant) {
    const std::int64_t jours = (store.horloge().maintenantMs() - *instant) / msParJour;
    etat["derniere"] = afficherInstantLong(*instant, store.horloge());
    etat["derniereAncienne"] = jours > 7;
  } else {
    etat["derniere"] = "Aucune sauvegarde";
    etat["derniereAncienne"] = true;
  }
  etat["enregistrements"] = enregistrements(enregistrementsDuStore(store));
  etat["automatique"] = store.lireTexte(cleSauvegardeAutoActive) != std::optional<std::string>("non");
  return etat;
}

std::string messageSauvegardeTerminee(const SauvegardeEnregistree& s) {
  std::string m = "Sauvegarde terminée : " + std::to_string(s.enregistrements) + " enregistrement(s) dans « " + s.chemin + " ».";
  if (!s.reparations.empty()) {
    m += " Caractères illisibles remplacés par « \uFFFD » dans : ";
    for (std::size_t i = 0; i < s.reparations.size(); ++i) m += (i ? ", " : "") + s.reparations[i];
    m += ".";
  }
  return m;
}

json::object confirmationRestauration(Store& store, const SauvegardeVerifiee& v) {
  const json::value* p = v.sauvegarde.if_contains("produit");
  const json::object produit = p && p->is_object() ? p->get_object() : json::object{};
  const std::string creeLe = texteDe(v.sauvegarde, "creeLe");
  const auto instant = lireInstantIso(creeLe);
  return json::object{
      {"logiciel", "Logiciel : " + texteDe(produit, "nom") + " (version " + texteDe(produit, "version") + ")"},
      {"creeLe", "Créée le : " + (instant ? afficherInstantLong(*instant, store.horloge()) : creeLe)},
      {"contenu", "Contenu : " + std::to_string(v.enregistrements) + " enregistrement(s) dans " +
                      std::to_string(v.tables) + " registre(s)"},
      {"actuels", std::to_string(enregistrementsDuStore(store)) + " enregistrement(s)"},
  };
}

}  // namespace kemora
