#pragma once
// A register page receives the rows it shows: the rows of the whole view
// matching the search and filters, in the asked order, a window at a time, with
// the count of matches.
//   arguments of "<page>.page": {recherche?, filtres?: {champ: valeur}, tri?:
//   {champ, descendant?},
//                                debut?, nombre?}
//   answer: the view with lignes = the window, total (matching rows), debut,
//   totalRegistre.
#include <boost/json.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kemora {

namespace json = boost::json;

inline constexpr std::size_t fenetreParDefaut = 200;
inline constexpr std::size_t fenetreMaximale = 1000;

struct Pagination {
  // Row fields a page may filter on, by equality ("statut").
  std::vector<std::string> filtres = {"statut"};
  // Fields a page may sort on: the row's own field, else its stored record's
  // ("fiche").
  std::vector<std::string> tris;
  // The search is done by the view itself (its cards follow it): rows are not
  // searched again.
  bool rechercheDansLaVue = false;
};

// The paging arguments a page sent, kept as they are so a save answers the same
// window.
json::object argumentsPagination(const json::object& args);
// The window of rows of a whole view; the view's other members are kept as they
// are.
json::object paginer(const json::object& vue, const json::object& args, const Pagination& regles);
// The same over the rows given apart from the view's other members (autres has no "lignes").
json::object paginer(const json::object& autres, const json::array& lignes, const json::object& args,
                     const Pagination& regles);
// The page asks for no search, filter or sort the rows answer: its window is rows debut to
// debut + nombre of the view's own order, whatever the other rows hold.
bool fenetreDansLOrdre(const json::object& args, const Pagination& regles);
// The window of a view of n rows in its own order, each built by ligne(i), as paginer answers it.
json::object paginerDansLOrdre(const json::object& autres, std::size_t n,
                               const std::function<json::object(std::size_t)>& ligne, const json::object& args);

}  // namespace kemora
