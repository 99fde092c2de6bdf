/*
 * Reads the seven production tables and arranges them for direct lookup: batches and ponds by id,
 * batches by pond, and the other records by batch. Built from a store, a context is assembled from
 * parts that the store keeps per table; built from given tables, it makes the same parts itself.
 * In both cases the maps hold pointers and text views into the table rows, so each part carries
 * its table along. The accessors then only search these maps, and a missing id yields null or an
 * empty group.
 */
#include "core/production/figures/contexte.hpp"

#include "core/registre/annulation.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"

namespace kemora {

namespace {
// The keys are views of the id text inside the rows, so the map is valid only while the table is
// held.
void indexer(const Lignes& table, std::unordered_map<std::string_view, const boost::json::object*>& parId) {
  parId.reserve(table->size());
  for (const auto& v : *table)
    if (const auto* o = v.if_object()) parId.emplace(texteChamp(*o, "id"), o);  // the first of an id wins
}

// Tells a field that holds text from one that is absent or of another type, so that records
// without a usable link are not gathered together under a common key. An empty text passes.
bool aUnTexte(const boost::json::object& o, std::string_view cle) {
  const auto* v = o.if_contains(cle);
  return v && v->is_string();
}

// A cancelled sale or ration is in no batch's group (tables() still holds it): the batch's figures
// are as if it was never entered.
template <class Groupes>
void grouperParLot(const Lignes& table, Groupes& groupes) {
  for (const auto& v : *table)
    if (const auto* o = v.if_object(); o && aUnTexte(*o, "lotId") && !estAnnulee(*o))
      groupes[texteChamp(*o, "lotId")].push_back(o);
}
}  // namespace

Fiches fiches(const boost::json::array& table) {
  Fiches f;
  f.reserve(table.size());
  for (const auto& v : table)
    if (const auto* o = v.if_object()) f.push_back(o);
  return f;
}

TablesProduction lireTablesProduction(Store& store) {
  // The members are filled by position and share one type, so a swapped pair would compile without
  // complaint: keep the order of TablesProduction.
  return {store.lireTable(cle("lots")),
          store.lireTable(cle("bassins")),
          store.lireTable(cle("echantillonnages")),
          store.lireTable(cle("sante")),
          store.lireTableControlee(cle("production")).lignes,
          store.lireTableControlee(cle("ventes")).lignes,
          store.lireTable(cle("distributions"))};
}

std::shared_ptr<const ContexteProduction> contexteProduction(Store& store) {
  // The keys are listed one by one: a table added to tablesProduction must be added here too, or a
  // change to it would not renew the kept context.
  return store.garder<ContexteProduction>(
      "contexteProduction",
      {cle(tablesProduction[0]), cle(tablesProduction[1]), cle(tablesProduction[2]), cle(tablesProduction[3]),
       cle(tablesProduction[4]), cle(tablesProduction[5]), cle(tablesProduction[6])},
      [&] { return ContexteProduction(store); });
}

namespace {
// Replaces a null table with one shared empty table, so that the part builders and lots() can
// dereference without a test. The static keeps the returned reference valid.
const Lignes& ouVide(const Lignes& t) {
  static const Lignes vide = std::make_shared<const boost::json::array>();
  return t ? t : vide;
}
}  // namespace

ContexteProduction::ContexteProduction(Store& store) {
  // Each part is kept on its own table: built again only when that table changed.
  auto partie = [&](std::string_view table, const Lignes& lignes, Partie (*faire)(const Lignes&)) {
    // The key needs a named variable because the span below points at it.
    const std::string_view c = cle(table);
    return store.garder<Partie>(std::string("contexteProduction:") + std::string(table),
                                std::span<const std::string_view>(&c, 1), {}, [&] { return faire(lignes); });
  };
  const TablesProduction lues = lireTablesProduction(store);
  lots_ = partie("lots", ouVide(lues.lots), partieLots);
  bassins_ = partie("bassins", ouVide(lues.bassins), partieBassins);
  echantillonnages_ = partie("echantillonnages", ouVide(lues.echantillonnages), partieParLot);
  sante_ = partie("sante", ouVide(lues.sante), partieParLot);
  recoltes_ = partie("production", ouVide(lues.production), partieParLot);
  ventes_ = partie("ventes", ouVide(lues.ventes), partieParLot);
  distributions_ = partie("distributions", ouVide(lues.distributions), partieParLot);
  // The tables the kept parts were built from: the records they point to are these.
  tables_ = {lots_->table,    bassins_->table, echantillonnages_->table,  sante_->table,
             recoltes_->table, ventes_->table, distributions_->table};
}

ContexteProduction::ContexteProduction(TablesProduction tables) : tables_(std::move(tables)) {
  // The members themselves are normalised, before any part is built from them, since the accessors
  // dereference tables_ later.
  for (Lignes* t : {&tables_.lots, &tables_.bassins, &tables_.echantillonnages, &tables_.sante, &tables_.production,
                    &tables_.ventes, &tables_.distributions})
    *t = ouVide(*t);
  auto faire = [](Partie p) { return std::make_shared<const Partie>(std::move(p)); };
  lots_ = faire(partieLots(tables_.lots));
  bassins_ = faire(partieBassins(tables_.bassins));
  echantillonnages_ = faire(partieParLot(tables_.echantillonnages));
  sante_ = faire(partieParLot(tables_.sante));
  recoltes_ = faire(partieParLot(tables_.production));
  ventes_ = faire(partieParLot(tables_.ventes));
  distributions_ = faire(partieParLot(tables_.distributions));
}

ContexteProduction::Partie ContexteProduction::partieLots(const Lignes& table) {
  Partie p{table, {}, {}};
  // Indexing comes before the cancelled batches are skipped, so lot() still finds a cancelled
  // batch although no pond group contains it.
  indexer(table, p.parId);
  for (const auto& v : *table) {
    const auto* lot = v.if_object();
    // A batch cancelled with its purchase never held fish: its pond does not dry after it.
    if (!lot || estAnnulee(*lot)) continue;
    // A batch goes once into each pond's group, however many times it left that pond.
    auto ajouter = [&](std::string_view bassinId) {
      // Looking at the last entry is enough because batches are handled one after another. A batch
      // now in B1 that left B1, B2 and B1 again ends up once in each group.
      Fiches& f = p.groupes[bassinId];
      if (f.empty() || f.back() != lot) f.push_back(lot);
    };
    if (aUnTexte(*lot, "bassinId")) ajouter(texteChamp(*lot, "bassinId"));
    if (const auto* transferts = lot->if_contains("transferts"); transferts && transferts->is_array())
      for (const auto& t : transferts->get_array())
        if (const auto* o = t.if_object(); o && aUnTexte(*o, "deBassinId")) ajouter(texteChamp(*o, "deBassinId"));
  }
  return p;
}

ContexteProduction::Partie ContexteProduction::partieBassins(const Lignes& table) {
  Partie p{table, {}, {}};
  indexer(table, p.parId);
  return p;
}

// The id map stays empty here: these records can be reached only through their batch.
ContexteProduction::Partie ContexteProduction::partieParLot(const Lignes& table) {
  Partie p{table, {}, {}};
  grouperParLot(table, p.groupes);
  return p;
}

const boost::json::object* ContexteProduction::lot(std::string_view id) const {
  auto it = lots_->parId.find(id);
  return it == lots_->parId.end() ? nullptr : it->second;
}

const boost::json::object* ContexteProduction::bassin(std::string_view id) const {
  auto it = bassins_->parId.find(id);
  return it == bassins_->parId.end() ? nullptr : it->second;
}

// An unknown id gets a shared empty list; nothing is inserted, so a kept part is never altered by
// a lookup.
const Fiches& ContexteProduction::groupe(const Partie& p, std::string_view id) {
  static const Fiches aucune;
  auto it = p.groupes.find(id);
  return it == p.groupes.end() ? aucune : it->second;
}

}  // namespace kemora
