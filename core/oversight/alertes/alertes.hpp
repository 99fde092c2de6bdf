#pragma once
// The alert engine: points that need the user's attention, computed from the registers, never
// stored. It feeds the alerts page, the dashboard's panel, the menu badge and the advisor.
//   std::vector<Alerte> a = calculerAlertes(store, dateDuJour(store.horloge()));
//   auto gardees = alertesDuJour(store);               // kept until a table it reads changes
//   recommandationParDomaine(a.front().domaine);       // the advice text of its domain
#include <boost/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora {

struct Alerte {
  std::string id;        // rule prefix + subject id ("eau-" + pond id), or the rule's fixed id
  std::string priorite;  // "Urgent", "Attention" or "Information"
  std::string domaine;   // "Qualité de l’eau", "Santé"… also the recommendation's key
  std::string titre;
  std::string detail;
  std::string module;    // the menu page that handles the matter
  // The detail in the browser, where it differs (a backup is a download there, not a folder).
  std::string detailNavigateur{};
};

// "Urgent" 0, "Attention" 1, "Information" (and anything else) 2: the order of every list.
int rangPriorite(std::string_view priorite);

// The fourteen rules in their fixed order over the store's current tables, then a stable sort by
// priority rank, so alerts of equal priority keep the order the rules produced them in.
// `aujourdhui` is the local calendar date YYYY-MM-DD.
std::vector<Alerte> calculerAlertes(Store& store, std::string_view aujourdhui);

// The alerts of today's local date, kept until one of the tables they read changes (the backup
// rule, which needs no table, is checked again at each call).
std::shared_ptr<const std::vector<Alerte>> alertesDuJour(Store& store);

// Alerts whose priority is not "Information": the badge of the menu's "Alertes" entry.
std::size_t alertesASuivre(const std::vector<Alerte>& alertes);

// The advice of a domain; "Examiner la situation dans le module concerné." for one the table lacks.
std::string_view recommandationParDomaine(std::string_view domaine);

// Short names of the tables the engine reads, and the warning line of each one that cannot be
// read: an unreadable register must not pass for "nothing to report".
extern const std::vector<std::string_view> tablesAlertes;
boost::json::array registresIllisiblesAlertes(Store& store);

boost::json::object versJson(const Alerte& alerte);

}  // namespace kemora
