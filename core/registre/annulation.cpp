/*
 * Builds the writes that cancel a stored record without storing them itself: they gather in the
 * caller's commit, so a refusal thrown on the way leaves that list unused. annulerFiche refuses a
 * second cancellation, takes the trimmed reason, lets the register's rule add its reversals, then
 * puts the marked record in front. actionAnnulation wraps this as a register action, and
 * texteAnnulation later reads the mark back.
 */
#include "core/registre/annulation.hpp"

#include "core/registre/arguments.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora {

std::string motifAnnulation(const json::object& args) {
  const std::string motif(sansEspaces(texteArgument(args, "motif")));
  if (motif.empty()) throw RefusFormulaire("motif", "Indiquez le motif de l’annulation");
  if (nombreDeCaracteres(motif) > longueurMotifAnnulation)
    throw RefusFormulaire("motif", "Motif trop long : 200 caractères au plus");
  return motif;
}

std::string annulerFiche(Store& store, std::string_view table, const json::object& fiche, const json::object& args,
                         const RegleAnnulation& regle, std::vector<Ecriture>& commit) {
  if (estAnnulee(fiche))
    throw Refus("Annulation refusée : " + regle.designation(fiche) + (regle.feminin ? " est déjà annulée." : " est déjà annulé."));
  const std::string motif = motifAnnulation(args);
  // One value serves both sides: the reversal writes and the record's mark get the same date,
  // reason and time stamp.
  const Annulation a{dateDuJourUtc(store.horloge()), motif, store.maintenantIso()};
  std::string notice = regle.inverser(store, fiche, a, commit);
  json::object marquee = fiche;
  marquee["annulation"] = json::object{{"date", a.date}, {"motif", a.motif}, {"horodatage", a.horodatage}};
  // The reversals are already in the list, so [R1, R2] becomes [record, R1, R2].
  commit.insert(commit.begin(),
                Ecriture::remplacer(std::string(cle(table)), std::string(texteChamp(fiche, "id")), std::move(marquee)));
  return notice;
}

ActionRegistre actionAnnulation(std::string_view table, RegleAnnulation regle) {
  ActionRegistre action;
  action.nom = "annuler";
  action.introuvable = regle.introuvable;
  action.echecEcriture = regle.echecEcriture;
  // table is captured as a view, so its text must outlive the action; a string literal does.
  action.ecrire = [table, regle = std::move(regle)](Store& store, const json::object& fiche, const json::object& args,
                                                    std::vector<Ecriture>& commit) {
    return annulerFiche(store, table, fiche, args, regle, commit);
  };
  return action;
}

std::string texteAnnulation(const json::object& fiche) {
  if (!estAnnulee(fiche)) return {};
  const json::object& a = fiche.at("annulation").get_object();
  std::string texte = "Annulation";
  if (const std::string_view date = texteChamp(a, "date"); !date.empty()) texte += " du " + afficherDate(date);
  if (const std::string_view motif = texteChamp(a, "motif"); !motif.empty()) texte += " : " + std::string(motif);
  return texte;
}

}  // namespace kemora
