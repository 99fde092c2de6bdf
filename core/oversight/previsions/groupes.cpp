/*
 * Turns stored records into totals per name and unit for the forecasts. lignesDeFiches reads
 * records into plain lines, grouperQuantites sums such lines, and grouperTransformations goes
 * straight from processing records to sums. Both grouping functions skip the lines they cannot
 * use, feed the rest to a Regroupement and take its sorted groups at the end.
 */
#include "core/oversight/previsions/groupes.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/oversight/transformation/rendement.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/textes.hpp"

namespace kemora::previsions {

namespace {

// Groups in the order they are first met, found again by (lower-cased name, unit).
template <class Groupe>
class Regroupement {
 public:
  // The map holds positions rather than pointers because groupes_ may reallocate as it grows; for
  // the same reason the returned reference is good only until the next call. The zero byte keeps
  // name and unit apart in the key: "ab" + "c" and "a" + "bc" would otherwise share a group.
  Groupe& groupe(std::string_view nom, std::string_view unite, std::string_view defaut) {
    std::string cle = minusculesUnicode(nom);
    cle += '\0';
    cle += unite;
    auto [it, nouveau] = rangs_.try_emplace(std::move(cle), groupes_.size());
    if (nouveau) {
      Groupe g;
      g.nom = nom.empty() ? std::string(defaut) : std::string(nom);
      g.unite = std::string(unite);
      groupes_.push_back(std::move(g));
    }
    return groupes_[it->second];
  }
  // Sorting makes the positions in rangs_ stale and the groups are moved out, so this can be
  // called only on an expiring object.
  std::vector<Groupe> trier() && {
    std::stable_sort(groupes_.begin(), groupes_.end(), [](const Groupe& a, const Groupe& b) {
      const int c = comparerFr(a.nom, b.nom);
      return c != 0 ? c < 0 : comparerFr(a.unite, b.unite) < 0;
    });
    return std::move(groupes_);
  }

 private:
  std::unordered_map<std::string, std::size_t> rangs_;
  std::vector<Groupe> groupes_;
};

}  // namespace

bool unitePermise(std::string_view unite) {
  return std::find(unitesPermises.begin(), unitesPermises.end(), unite) != unitesPermises.end();
}

std::vector<LigneQuantite> lignesDeFiches(const Fiches& fiches, std::string_view champNom, bool seuils) {
  std::vector<LigneQuantite> lignes;
  lignes.reserve(fiches.size());
  for (const json::object* f : fiches) {
    // The name and unit are views, not copies: the text they point to must outlive the lines.
    LigneQuantite l{sansEspaces(texteChamp(*f, champNom)), texteChamp(*f, "unite"), quantiteLue(f->if_contains("quantite"))};
    // A missing, unreadable or negative threshold becomes 0 so that it cannot lower its group's
    // sum: 30 and -5 give 30, not 25.
    if (seuils) l.seuil = std::max(0.0, quantiteLue(f->if_contains("seuilAlerte")).value_or(0));
    lignes.push_back(l);
  }
  return lignes;
}

std::vector<GroupeSimulation> grouperQuantites(std::span<const LigneQuantite> lignes) {
  Regroupement<GroupeSimulation> r;
  for (const LigneQuantite& l : lignes) {
    if (!unitePermise(l.unite) || !l.quantite || *l.quantite < 0) continue;
    GroupeSimulation& g = r.groupe(l.nom, l.unite, "Non renseigné");
    g.quantite += *l.quantite;
    g.seuil += l.seuil;
    ++g.nombre;
  }
  return std::move(r).trier();
}

std::vector<GroupeTransformation> grouperTransformations(const Fiches& lignes) {
  Regroupement<GroupeTransformation> r;
  for (const json::object* f : lignes) {
    // The analysis pages' one reading of a usable line, here in an allowed unit as typed.
    const std::string_view unite = texteChamp(*f, "unite");
    const auto q = quantitesUtilisables(*f);
    if (!q || !unitePermise(unite)) continue;
    std::string_view nom = sansEspaces(texteChamp(*f, "produitFini"));
    if (nom.empty()) nom = sansEspaces(texteChamp(*f, "matiere"));
    GroupeTransformation& g = r.groupe(nom, unite, "Produit non renseigné");
    g.entree += q->entree;
    g.sortie += q->sortie;
    ++g.nombre;
  }
  return std::move(r).trier();
}

}  // namespace kemora::previsions
