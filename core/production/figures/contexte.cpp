#include "core/production/figures/contexte.hpp"

#include "core/registre/annulation.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"

namespace kemora {

namespace {
void indexer(const Lignes& table, std::unordered_map<std::string_view, const boost::json::object*>& parId) {
  parId.reserve(table->size());
  for (const auto& v : *table)
    if (const auto* o = v.if_object()) parId.emplace(texteChamp(*o, "id"), o);  // the first of an id wins
}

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
  return {store.lireTable(cle("lots")),
          store.lireTable(cle("bassins")),
          store.lireTable(cle("echantillonnages")),
          store.lireTable(cle("sante")),
          store.lireTableControlee(cle("production")).lignes,
          store.lireTableControlee(cle("ventes")).lignes,
          store.lireTable(cle("distributions"))};
}

std::shared_ptr<const ContexteProduction> contexteProduction(Store& store) {
  return store.garder<ContexteProduction>(
      "contexteProduction",
      {cle(tablesProduction[0]), cle(tablesProduction[1]), cle(tablesProduction[2]), cle(tablesProduction[3]),
       cle(tablesProduction[4]), cle(tablesProduction[5]), cle(tablesProduction[6])},
      [&] { return ContexteProduction(store); });
}

ContexteProduction::ContexteProduction(Store& store) : ContexteProduction(lireTablesProduction(store)) {}

ContexteProduction::ContexteProduction(TablesProduction tables) : tables_(std::move(tables)) {
  static const Lignes vide = std::make_shared<const boost::json::array>();
  for (Lignes* t : {&tables_.lots, &tables_.bassins, &tables_.echantillonnages, &tables_.sante, &tables_.production,
                    &tables_.ventes, &tables_.distributions})
    if (!*t) *t = vide;

  indexer(tables_.lots, lotsParId_);
  indexer(tables_.bassins, bassinsParId_);
  grouperParLot(tables_.sante, sante_);
  grouperParLot(tables_.echantillonnages, echantillonnages_);
  grouperParLot(tables_.production, recoltes_);
  grouperParLot(tables_.ventes, ventes_);
  grouperParLot(tables_.distributions, distributions_);

  for (const auto& v : *tables_.lots) {
    const auto* lot = v.if_object();
    // A batch cancelled with its purchase never held fish: its pond does not dry after it.
    if (!lot || estAnnulee(*lot)) continue;
    // A batch goes once into each pond's group, however many times it left that pond.
    auto ajouter = [&](std::string_view bassinId) {
      Fiches& f = lotsDuBassin_[bassinId];
      if (f.empty() || f.back() != lot) f.push_back(lot);
    };
    if (aUnTexte(*lot, "bassinId")) ajouter(texteChamp(*lot, "bassinId"));
    if (const auto* transferts = lot->if_contains("transferts"); transferts && transferts->is_array())
      for (const auto& t : transferts->get_array())
        if (const auto* o = t.if_object(); o && aUnTexte(*o, "deBassinId")) ajouter(texteChamp(*o, "deBassinId"));
  }
}

const boost::json::object* ContexteProduction::lot(std::string_view id) const {
  auto it = lotsParId_.find(id);
  return it == lotsParId_.end() ? nullptr : it->second;
}

const boost::json::object* ContexteProduction::bassin(std::string_view id) const {
  auto it = bassinsParId_.find(id);
  return it == bassinsParId_.end() ? nullptr : it->second;
}

const Fiches& ContexteProduction::groupe(const Groupes& g, std::string_view id) {
  static const Fiches aucune;
  auto it = g.find(id);
  return it == g.end() ? aucune : it->second;
}

}  // namespace kemora
