#pragma once
// The production tables parsed once, with id maps and per-batch / per-pond groupings, so a
// page over every batch or pond stays linear. Build one per command, then ask the figures:
//   ContexteProduction ctx(noyau.store);
//   for (const auto& v : ctx.lots()) {
//     const json::object& lot = v.get_object();
//     EtatLot etat = etatDuLot(ctx, lot);                 // figures/etat_lot.hpp
//     const json::object* bassin = ctx.bassin(texteChamp(lot, "bassinId"));
//   }
// Records are the store's own (shared, read-only); pointers stay valid while the context lives.
#include <boost/json.hpp>

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/store/store.hpp"

namespace kemora {

// Records to consider, in table order.
using Fiches = std::vector<const boost::json::object*>;
// Every object of a table, in order (for callers holding a whole table).
Fiches fiches(const boost::json::array& table);

struct TablesProduction {
  Lignes lots, bassins, echantillonnages, sante, production, ventes, distributions;
};

// Short names of the tables a production context reads, for views kept until one changes.
inline constexpr std::array<std::string_view, 7> tablesProduction{"lots",       "bassins", "echantillonnages", "sante",
                                                                  "production", "ventes",  "distributions"};

// Batches, ponds, samplings, health records and rations with the lenient reader; harvests
// and sales with the reader that keeps every object row (a row without id still counts).
TablesProduction lireTablesProduction(Store& store);

class ContexteProduction {
 public:
  explicit ContexteProduction(Store& store);
  explicit ContexteProduction(TablesProduction tables);

  const boost::json::array& lots() const { return *tables_.lots; }
  const boost::json::array& bassins() const { return *tables_.bassins; }
  const TablesProduction& tables() const { return tables_; }

  // nullptr when no record has that id.
  const boost::json::object* lot(std::string_view id) const;
  const boost::json::object* bassin(std::string_view id) const;

  // The records of one batch (by lotId), in table order; empty when there is none.
  const Fiches& santeDuLot(std::string_view lotId) const { return groupe(*sante_, lotId); }
  const Fiches& echantillonnagesDuLot(std::string_view lotId) const { return groupe(*echantillonnages_, lotId); }
  const Fiches& recoltesDuLot(std::string_view lotId) const { return groupe(*recoltes_, lotId); }
  const Fiches& ventesDuLot(std::string_view lotId) const { return groupe(*ventes_, lotId); }
  const Fiches& distributionsDuLot(std::string_view lotId) const { return groupe(*distributions_, lotId); }
  // The batches that concern a pond: stocked in it now, or transferred out of it; table order.
  const Fiches& lotsDuBassin(std::string_view bassinId) const { return groupe(*lots_, bassinId); }

 private:
  using Groupes = std::unordered_map<std::string_view, Fiches>;
  // What one table gives the context: its records by id, or grouped (by batch; batches by pond).
  // Each is kept by the store on its own table, so a write rebuilds only the part it changed.
  struct Partie {
    Lignes table;  // the records the pointers below are into, kept alive with them
    std::unordered_map<std::string_view, const boost::json::object*> parId;
    Groupes groupes;
  };
  static Partie partieLots(const Lignes& table);
  static Partie partieBassins(const Lignes& table);
  static Partie partieParLot(const Lignes& table);
  static const Fiches& groupe(const Partie& p, std::string_view id);

  TablesProduction tables_;
  std::shared_ptr<const Partie> lots_, bassins_, sante_, echantillonnages_, recoltes_, ventes_, distributions_;
};

// The context of the store's current tables, built once and shared by every page and save
// until one of its tables changes.
std::shared_ptr<const ContexteProduction> contexteProduction(Store& store);

}  // namespace kemora
