#include "core/registre/registre_metier.hpp"

#include <memory>

#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/index.hpp"

namespace kemora {

namespace {

// Position of the record in the whole stored table (unreadable elements included), or -1.
std::ptrdiff_t position(const json::array& table, std::string_view id) {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (idDe(table[i]) == id) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

std::string texteArgument(const json::object& args, std::string_view nom) {
  const json::value* v = args.if_contains(nom);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

json::value enregistrer(const ReglesRegistre& r, Store& store, const json::object& args) {
  const std::string_view cleTable = cle(r.table);
  const std::string id = identifiantDeFiche(args);
  const bool edition = !id.empty();
  static const json::object vide;
  const json::value* f = args.if_contains("fiche");
  const json::object& formulaire = f && f->is_object() ? f->get_object() : vide;

  // The whole stored table: what the page cannot show is written back untouched.
  const Lignes stockees = store.lireTableEntiere(cleTable);
  const std::ptrdiff_t i = edition ? position(*stockees, id) : -1;
  const json::object* stocke = i >= 0 ? &(*stockees)[static_cast<std::size_t>(i)].get_object() : nullptr;

  json::object champs;
  try {
    champs = r.controler(store, formulaire, stocke, edition);
  } catch (const RefusFormulaire& refus) {
    return json::object{{"ok", false}, {"notice", refus.what()}, {"champ", refus.champ()}};
  }
  if (edition && !stocke) throw Refus(r.notices.introuvableModification);

  const std::string maintenant = store.maintenantIso();
  json::array table = *stockees;
  json::object fiche;
  if (stocke) {
    fiche = *stocke;
  } else {
    fiche["id"] = nouvelIdentifiant();
    fiche["code"] = r.code                                       ? r.code(*stockees)
                    : r.lectureCode == LectureCode::TousChiffres ? prochainCodeChiffres(*stockees, r.prefixe)
                                                                : prochainCode(*stockees, r.prefixe);
    fiche["createdAt"] = maintenant;
  }
  for (const auto& [champ, valeur] : champs)
    if (champ != "id" && champ != "code" && champ != "createdAt") fiche[champ] = valeur;
  if (r.dateModification) fiche["updatedAt"] = maintenant;
  const std::string nouvelId(texteChamp(fiche, "id"));
  const json::object enregistree = r.noticeEnregistrement ? fiche : json::object();

  if (stocke)
    table[static_cast<std::size_t>(i)] = std::move(fiche);
  else
    table.insert(table.begin(), std::move(fiche));
  std::vector<Ecriture> ecritures;
  ecritures.push_back({std::string(cleTable), json::value(std::move(table))});
  store.enregistrer(std::move(ecritures), r.notices.echecEcriture);

  std::string notice = r.noticeEnregistrement ? r.noticeEnregistrement(store, enregistree, !stocke)
                       : stocke                ? r.notices.modifie
                                               : r.notices.cree;
  return json::object{{"ok", true},
                      {"notice", std::move(notice)},
                      {"id", nouvelId},
                      {"vue", r.vue(store)}};
}

json::value supprimer(const ReglesRegistre& r, Store& store, const json::object& args) {
  const std::string_view cleTable = cle(r.table);
  const Lignes stockees = store.lireTableEntiere(cleTable);
  const std::ptrdiff_t i = position(*stockees, texteArgument(args, "id"));
  if (i < 0) throw Refus(r.notices.introuvableSuppression);
  if (r.refusSuppression)
    if (auto refus = r.refusSuppression(store, (*stockees)[static_cast<std::size_t>(i)].get_object()))
      throw Refus(*refus);

  json::array table = *stockees;
  table.erase(table.begin() + i);
  std::vector<Ecriture> ecritures;
  ecritures.push_back({std::string(cleTable), json::value(std::move(table))});
  store.enregistrer(std::move(ecritures), r.notices.echecEcriture);
  return json::object{{"ok", true}, {"notice", r.notices.supprime}, {"vue", r.vue(store)}};
}

json::value controlerSuppression(const ReglesRegistre& r, Store& store, const json::object& args) {
  const Lignes stockees = store.lireTableEntiere(cle(r.table));
  const std::ptrdiff_t i = position(*stockees, texteArgument(args, "id"));
  if (i < 0) return json::object{{"refus", r.notices.introuvableSuppression}};
  std::optional<std::string> refus;
  if (r.refusSuppression) refus = r.refusSuppression(store, (*stockees)[static_cast<std::size_t>(i)].get_object());
  return json::object{{"refus", refus ? json::value(*refus) : json::value(nullptr)}};
}

}  // namespace

std::size_t compterRattaches(Store& store, std::string_view table, std::string_view champ, std::string_view id) {
  std::size_t n = 0;
  for (const auto& r : *store.lireTableControlee(cle(table)).lignes)
    if (texteChamp(r.get_object(), champ) == id) ++n;
  return n;
}

void ajouterRegistreMetier(Registre& registre, ReglesRegistre regles) {
  auto r = std::make_shared<const ReglesRegistre>(std::move(regles));
  registre.ajouter(r->page + ".page", [r](Noyau& n, const json::object&) -> json::value { return r->vue(n.store); });
  registre.ajouter(r->page + ".enregistrer",
                   [r](Noyau& n, const json::object& a) { return enregistrer(*r, n.store, a); });
  registre.ajouter(r->page + ".supprimer", [r](Noyau& n, const json::object& a) { return supprimer(*r, n.store, a); });
  registre.ajouter(r->page + ".controlerSuppression",
                   [r](Noyau& n, const json::object& a) { return controlerSuppression(*r, n.store, a); });
}

}  // namespace kemora
