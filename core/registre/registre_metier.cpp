/*
 * Gives a register its page, save, delete, delete check and extra action commands from one set of
 * rules. A write reads the whole stored table, finds the record by its identity, lets the rules
 * check or prepare the change, and hands the resulting writes to the store in one commit. The
 * answer then carries a fresh view, built through a cached calculation and cut to the window the
 * page sent. The table held by a write is released before that view is read. An unreadable main
 * table blocks saving, deleting and acting, while the page still answers with a warning.
 */
#include "core/registre/registre_metier.hpp"

#include <memory>

#include "core/registre/arguments.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"

namespace kemora {

namespace {

// The rules, and the storage keys of the tables the view reads, its own first.
struct Machine {
  ReglesRegistre r;
  std::vector<std::string_view> cles;
};

// A computed view as the store keeps it: whole (vue with its rows), or in rows built on demand;
// every row of the latter is built once a page searches, filters or sorts it.
struct VueCalculee {
  json::object vue;
  VueEnLignes enLignes;
  mutable std::optional<json::array> toutes;
};

// Position of the record in the whole stored table (unreadable elements
// included), or -1.
std::ptrdiff_t position(const json::array& table, std::string_view id, std::string_view identite) {
  // An empty id would otherwise match a record whose identity is an empty text.
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const json::object* o = table[i].if_object();
    if (o && texteChamp(*o, identite) == id) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// The view, computed again only when one of its tables, the day or (for a page whose cards
// follow it) the search changed.
std::shared_ptr<const VueCalculee> vueCalculee(Machine& m, Store& store, std::string_view recherche) {
  // Dropped unless the cards follow the search, so that a new search text does not make other
  // pages compute their view again.
  if (!m.r.pagination.rechercheDansLaVue) recherche = {};
  // Views may show either calendar's today (the UTC-dated pages): a change of either recomputes.
  const std::string autres = dateDuJour(store.horloge()) + dateDuJourUtc(store.horloge()) + std::string(recherche);
  return store.garder<VueCalculee>("page:" + m.r.page, m.cles, autres, [&] {
    VueCalculee v;
    // vueEnLignes comes first, then vueSelonRecherche, then vue; vue must be set when the other
    // two are not, since calling an empty function throws.
    if (m.r.vueEnLignes)
      v.enLignes = m.r.vueEnLignes(store);
    else
      v.vue = m.r.vueSelonRecherche ? m.r.vueSelonRecherche(store, recherche) : m.r.vue(store);
    return v;
  });
}

// The window the page shows, with the warning lines of the tables it cannot
// read.
json::object vuePage(Machine& m, Store& store, const json::object& args) {
  const auto calculee = vueCalculee(m, store, texteArgument(args, "recherche"));
  const VueCalculee& v = *calculee;
  json::object vue;
  if (!v.enLignes.ligne) {
    vue = paginer(v.vue, args, m.r.pagination);
  } else if (fenetreDansLOrdre(args, m.r.pagination)) {
    vue = paginerDansLOrdre(v.enLignes.autres, v.enLignes.nombre, v.enLignes.ligne, args);
  } else {
    // Built once and kept with the cached view for later searches. The list is assigned only when
    // complete, so a row that throws leaves nothing half built. Filling it takes no lock here
    // because the registry runs commands one at a time.
    if (!v.toutes) {
      json::array toutes;
      toutes.reserve(v.enLignes.nombre);
      for (std::size_t i = 0; i < v.enLignes.nombre; ++i) toutes.emplace_back(v.enLignes.ligne(i));
      v.toutes = std::move(toutes);
    }
    vue = paginer(v.enLignes.autres, *v.toutes, args, m.r.pagination);
  }
  json::array avertissements;
  for (auto c : m.cles)
    if (store.estEndommagee(c)) avertissements.emplace_back(avertissementRegistreIllisible(c));
  // Only the register's own table, first in cles, decides this; a damaged table the view merely
  // reads gives a warning.
  vue["creationPossible"] = !store.estEndommagee(m.cles.front());
  vue["registresIllisibles"] = std::move(avertissements);
  return vue;
}

json::object argumentsDeLaPage(const json::object& args) {
  // Without a "page" object the arguments are empty, and the answer shows the first 200 rows with
  // no search, filter or sort.
  const json::value* p = args.if_contains("page");
  return p && p->is_object() ? argumentsPagination(p->get_object()) : json::object();
}

void refuserSiIllisible(Store& store, std::string_view cleTable) {
  if (store.estEndommagee(cleTable)) throw Refus(noticeRegistreIllisible(cleTable));
}

// The register's write with its linked writes, all or none.
void valider(const ReglesRegistre& r, Store& store, Ecriture propre, const json::object* avant,
             const json::object* apres, std::vector<Ecriture> creees = {}) {
  // avant is null for a creation and apres for a deletion. With linked writes [L] and created ones
  // [C], the two insertions give [own, C, L].
  std::vector<Ecriture> ecritures;
  if (r.ecrituresLiees) ecritures = r.ecrituresLiees(store, avant, apres);
  ecritures.insert(ecritures.begin(), std::make_move_iterator(creees.begin()), std::make_move_iterator(creees.end()));
  ecritures.insert(ecritures.begin(), std::move(propre));
  const bool suppression = !apres && !r.notices.echecSuppression.empty();
  store.enregistrer(std::move(ecritures), suppression ? r.notices.echecSuppression : r.notices.echecEcriture);
}

// A form refusal is a normal result with ok false and the field to mark, whereas a plain Refus
// goes up to the registry and becomes a failed answer.
json::object refusFormulaire(const RefusFormulaire& refus) {
  return json::object{{"ok", false}, {"notice", refus.what()}, {"champ", refus.champ()}};
}

json::value enregistrer(Machine& m, Store& store, const json::object& args) {
  const ReglesRegistre& r = m.r;
  const std::string_view cleTable = cle(r.table);
  const std::string id = identifiantDeFiche(args);
  const bool edition = !id.empty();
  if (edition && !r.modifiable) throw Refus(r.notices.nonModifiable);
  refuserSiIllisible(store, cleTable);
  const json::object& formulaire = ficheDuFormulaire(args);

  // The whole stored table: what the page cannot show stays as it is.
  Lignes stockees = store.lireTableEntiere(cleTable);
  const std::ptrdiff_t i = edition ? position(*stockees, id, r.identite) : -1;
  // This points into stockees, so the table must stay held until valider has read it as the former
  // state.
  const json::object* stocke = i >= 0 ? &(*stockees)[static_cast<std::size_t>(i)].get_object() : nullptr;

  json::object champs;
  try {
    // Runs before a missing record is reported, so controler can receive a null stocke with
    // edition true, and a wrong field is then refused first.
    champs = r.controler(store, formulaire, stocke, edition);
  } catch (const RefusFormulaire& refus) {
    return refusFormulaire(refus);
  }
  if (edition && !stocke) throw Refus(r.notices.introuvableModification);

  const std::string maintenant = store.maintenantIso();
  json::object fiche;
  if (stocke) {
    // An edit starts from the stored record, so fields that controler does not return keep their
    // value.
    fiche = *stocke;
  } else {
    if (r.enveloppe.id) fiche["id"] = nouvelIdentifiant();
    // A code function given by the rules wins over lectureCode; whichever is chosen sees the whole
    // table, elements the page cannot show included.
    if (r.enveloppe.code)
      fiche["code"] = r.code                                       ? r.code(*stockees)
                      : r.lectureCode == LectureCode::TousChiffres ? prochainCodeChiffres(*stockees, r.prefixe)
                                                                   : prochainCode(*stockees, r.prefixe);
    if (r.enveloppe.createdAt) fiche["createdAt"] = maintenant;
  }
  // The rules cannot set id, code or createdAt through these fields, and on an edit they cannot
  // change the identity field, which the replacement below uses to find the record.
  for (const auto& [champ, valeur] : champs)
    if (champ != "id" && champ != "code" && champ != "createdAt" && !(stocke && champ == r.identite))
      fiche[champ] = valeur;
  if (r.dateModification) fiche["updatedAt"] = maintenant;
  std::vector<Ecriture> creees;
  // These writes join the record's own commit, and a form refusal returns before that commit is
  // made.
  if (!stocke && r.creationLiee) {
    try {
      creees = r.creationLiee(store, fiche);
    } catch (const RefusFormulaire& refus) {
      return refusFormulaire(refus);
    }
  }
  const std::string nouvelId(texteChamp(fiche, r.identite));
  // fiche is moved into the write below, while the linked writes and the notice still need the
  // finished record.
  const json::object enregistree = fiche;

  valider(r, store,
          stocke ? Ecriture::remplacer(std::string(cleTable), id, std::move(fiche), r.identite)
                 : Ecriture::ajouter(std::string(cleTable), std::move(fiche), r.ajoutEnFin),
          stocke, &enregistree, std::move(creees));
  // Let go of the table before the view reads it again: the commit's change then applies in place.
  const bool creation = !stocke;
  stocke = nullptr;
  stockees.reset();

  std::string notice = r.noticeEnregistrement ? r.noticeEnregistrement(store, enregistree, creation)
                       : creation             ? r.notices.cree
                                              : r.notices.modifie;
  return json::object{{"ok", true},
                      {"notice", std::move(notice)},
                      {"id", nouvelId},
                      {"vue", vuePage(m, store, argumentsDeLaPage(args))}};
}

// The stored record a deletion or an action is about, after the checks every
// such command makes.
const json::object* ficheVisee(const Lignes& stockees, const json::object& args, std::string_view identite) {
  const std::ptrdiff_t i = position(*stockees, texteArgument(args, "id"), identite);
  return i < 0 ? nullptr : &(*stockees)[static_cast<std::size_t>(i)].get_object();
}

json::value supprimer(Machine& m, Store& store, const json::object& args) {
  const ReglesRegistre& r = m.r;
  const std::string_view cleTable = cle(r.table);
  if (!r.supprimable) throw Refus(r.notices.nonSupprimable);
  refuserSiIllisible(store, cleTable);
  Lignes stockees = store.lireTableEntiere(cleTable);
  const json::object* stocke = ficheVisee(stockees, args, r.identite);
  if (!stocke) throw Refus(r.notices.introuvableSuppression);
  if (r.refusSuppression)
    if (auto refus = r.refusSuppression(store, *stocke)) throw Refus(*refus);
  valider(r, store, Ecriture::retirer(std::string(cleTable), std::string(texteChamp(*stocke, r.identite)), r.identite),
          stocke, nullptr);
  stockees.reset();
  return json::object{
      {"ok", true}, {"notice", r.notices.supprime}, {"vue", vuePage(m, store, argumentsDeLaPage(args))}};
}

json::value controlerSuppression(const ReglesRegistre& r, Store& store, const json::object& args) {
  // Repeats the checks of supprimer in the same order without writing, so a change to one belongs
  // in the other. A refusal is returned as data, and null means the deletion would pass them.
  try {
    if (!r.supprimable) throw Refus(r.notices.nonSupprimable);
    refuserSiIllisible(store, cle(r.table));
    const Lignes stockees = store.lireTableEntiere(cle(r.table));
    const json::object* stocke = ficheVisee(stockees, args, r.identite);
    if (!stocke) throw Refus(r.notices.introuvableSuppression);
    std::optional<std::string> refus;
    if (r.refusSuppression) refus = r.refusSuppression(store, *stocke);
    return json::object{{"refus", refus ? json::value(*refus) : json::value(nullptr)}};
  } catch (const Refus& refus) {
    return json::object{{"refus", refus.what()}};
  }
}

json::value agir(Machine& m, const ActionRegistre& a, Store& store, const json::object& args) {
  const ReglesRegistre& r = m.r;
  const std::string_view cleTable = cle(r.table);
  // An action names its record by a text id only, like an edit.
  const std::string id = identifiantDeFiche(args);
  refuserSiIllisible(store, cleTable);
  Lignes stockees = store.lireTableEntiere(cleTable);
  const std::ptrdiff_t i = position(*stockees, id, r.identite);
  const json::object* stocke = i < 0 ? nullptr : &(*stockees)[static_cast<std::size_t>(i)].get_object();
  if (!stocke) throw Refus(a.introuvable);
  // An action with ecrire composes its whole commit: it bypasses valider, so the register's linked
  // writes are not added and updatedAt is not set here.
  if (a.ecrire) {
    std::vector<Ecriture> commit;
    std::string notice;
    try {
      notice = a.ecrire(store, *stocke, args, commit);
    } catch (const RefusFormulaire& refus) {
      return refusFormulaire(refus);
    }
    store.enregistrer(std::move(commit), a.echecEcriture.empty() ? r.notices.echecEcriture : a.echecEcriture);
    stockees.reset();
    return json::object{
        {"ok", true}, {"notice", std::move(notice)}, {"vue", vuePage(m, store, argumentsDeLaPage(args))}};
  }
  json::object fiche = *stocke;
  std::string notice;
  try {
    notice = a.appliquer(store, fiche, args);
  } catch (const RefusFormulaire& refus) {
    return refusFormulaire(refus);
  }
  if (r.dateModification) fiche["updatedAt"] = store.maintenantIso();
  const json::object apres = fiche;
  // The replacement looks for the identity of the stored record, so the right record is targeted
  // even if the action changed that field.
  valider(r, store,
          Ecriture::remplacer(std::string(cleTable), std::string(texteChamp(*stocke, r.identite)), std::move(fiche),
                              r.identite),
          stocke, &apres);
  stockees.reset();
  return json::object{{"ok", true}, {"notice", std::move(notice)}, {"vue", vuePage(m, store, argumentsDeLaPage(args))}};
}

}  // namespace

Lignes tableRattachee(Store& store, std::string_view table) {
  // A damaged linked table is refused rather than read as empty, because a count of 0 could let a
  // record still in use be deleted.
  const TableControlee lue = store.lireTableControlee(cle(table));
  if (lue.erreur) throw Refus(noticeRegistreIllisible(cle(table)));
  return lue.lignes;
}

std::size_t compterRattaches(Store& store, std::string_view table, std::string_view champ, std::string_view id) {
  std::size_t n = 0;
  for (const auto& r : *tableRattachee(store, table))
    if (texteChamp(r.get_object(), champ) == id) ++n;
  return n;
}

json::object vueEntiere(const VueEnLignes& vue) {
  json::array lignes;
  lignes.reserve(vue.nombre);
  for (std::size_t i = 0; i < vue.nombre; ++i) lignes.emplace_back(vue.ligne(i));
  json::object entiere{{"lignes", std::move(lignes)}};
  for (const auto& [cle, valeur] : vue.autres) entiere[cle] = valeur;
  return entiere;
}

void ajouterRegistreMetier(Registre& registre, ReglesRegistre regles) {
  auto m = std::make_shared<Machine>();
  m->r = std::move(regles);
  // The own table must come first: vuePage works out creationPossible from the front of this list.
  m->cles.push_back(cle(m->r.table));
  for (auto t : m->r.tablesLues) m->cles.push_back(cle(t));
  const std::string& p = m->r.page;
  registre.ajouter(p + ".page",
                   [m](Noyau& n, const json::object& a) -> json::value { return vuePage(*m, n.store, a); });
  registre.ajouter(p + ".enregistrer", [m](Noyau& n, const json::object& a) { return enregistrer(*m, n.store, a); });
  registre.ajouter(p + ".supprimer", [m](Noyau& n, const json::object& a) { return supprimer(*m, n.store, a); });
  registre.ajouter(p + ".controlerSuppression",
                   [m](Noyau& n, const json::object& a) { return controlerSuppression(m->r, n.store, a); });
  // action refers into the rules held by m, so the list of actions must not change afterwards. An
  // action named like one of the four commands above stops the registration, as a name cannot be
  // added twice.
  for (const ActionRegistre& action : m->r.actions)
    registre.ajouter(p + "." + action.nom,
                     [m, &action](Noyau& n, const json::object& a) { return agir(*m, action, n.store, a); });
}

}  // namespace kemora
