#pragma once
// What the rules of the alert engine share: the tables read once, the batches in progress with
// their state, the look-ups by id (internal to the engine).
#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/oversight/alertes/alertes.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"

namespace kemora::alertes {

struct Donnees {
  explicit Donnees(Store& store, std::string_view jour);

  std::string jour;
  std::shared_ptr<const ContexteProduction> ctx;
  // Batches "En cours" in table order.
  Fiches lotsEnCours;
  // The same batches, each with its state computed once, on the first rule that asks.
  const std::vector<std::pair<const boost::json::object*, EtatLot>>& etats() const;
  Lignes geniteurs, eau, reproduction, stocks, encaissements, maintenances;
  IndexParId geniteursParId;

 private:
  mutable std::optional<std::vector<std::pair<const boost::json::object*, EtatLot>>> etats_;
};

// At least one record in the store, counted as a backup counts them, without parsing a table.
bool storeNonVide(Store& store);

// A value derived from the alerts of today, kept until the day, the store's emptiness, a table
// the rules read or the last backup changes. calcul(jour, nonVide).
template <class T, class Calcul>
std::shared_ptr<const T> garderAvecAlertes(Store& store, std::string_view nom, Calcul&& calcul) {
  const std::string jour = dateDuJour(store.horloge());
  const bool nonVide = storeNonVide(store);
  return store.garder<T>(std::string(nom) + " " + jour + (nonVide ? "" : " vide"),
                         {cle("bassins"), cle("lots"), cle("geniteurs"), cle("sante"), cle("echantillonnages"),
                          cle("eau"), cle("reproduction"), cle("distributions"), cle("production"), cle("stocks"),
                          cle("ventes"), cle("encaissements"), cle("maintenances"), cleSauvegardeDerniere},
                         [&] { return calcul(std::string_view(jour), nonVide); });
}

// Pond name as alerts show it: its nom, "bassin" when the pond is gone.
std::string nomBassin(const boost::json::object* bassin);
// Whole days from the date to today, nothing for a date that is not YYYY-MM-DD.
std::optional<int> joursDepuis(std::string_view date, std::string_view jour);

// Rules 1 to 8 (production), in order.
void regleEau(const Donnees& d, std::vector<Alerte>& a);
void regleMortalite(const Donnees& d, std::vector<Alerte>& a);
void regleRappels(const Donnees& d, std::vector<Alerte>& a);
void reglePlanifies(const Donnees& d, std::vector<Alerte>& a);
void regleDelaisAttente(const Donnees& d, std::vector<Alerte>& a);
void regleDensite(const Donnees& d, std::vector<Alerte>& a);
void regleCroissance(const Donnees& d, std::vector<Alerte>& a);
void regleEclosions(const Donnees& d, std::vector<Alerte>& a);
// Rules 9 to 13 (stocks, feeding, sales, maintenance), in order.
void regleSeuilsStock(const Donnees& d, std::vector<Alerte>& a);
void regleAutonomie(const Donnees& d, std::vector<Alerte>& a);
void regleSansRation(const Donnees& d, std::vector<Alerte>& a);
void regleImpayes(const Donnees& d, std::vector<Alerte>& a);
void regleMaintenances(const Donnees& d, std::vector<Alerte>& a);

}  // namespace kemora::alertes
