// The ledger damaged by an older version, mended at start: a purchase's expense booked a category
// read from freed memory (bytes that are not UTF-8), which made the whole register unreadable.
#include <map>

#include "core/comptes/finances/finances.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/utf8.hpp"

namespace kemora::finances {

std::string categorieDAchat(std::string_view nature) {
  if (nature == "Alevins / juvéniles") return "Achat d'alevins";
  if (nature == "Aliments") return "Aliment";
  if (nature == "Produits de santé") return "Santé et traitements";
  return std::string(nature);  // "Matériel", "Autre"
}

std::vector<std::string> reparerCategoriesDesAchats(Store& store) {
  const std::string_view k = cle("finances");
  // Only a register that cannot be read is looked at, and only for texts that are not UTF-8.
  if (!store.estEndommagee(k)) return {};
  const std::optional<std::string> texte = store.lireTexte(k);
  if (!texte || utf8Valide(*texte)) return {};
  boost::system::error_code ec;
  json::value livre = analyserJsonOctets(*texte, ec);
  if (ec || !livre.is_array()) return {};

  std::map<std::string, std::string, std::less<>> natures;  // purchase code → nature
  for (const json::value& v : *store.lireTable(cle("achats")))
    natures.emplace(texteChamp(v.get_object(), "code"), texteChamp(v.get_object(), "nature"));

  std::vector<std::string> retablies, remplacees;
  for (json::value& v : livre.get_array()) {
    json::object* e = v.if_object();
    if (!e) {
      if (remplacerFautesUtf8(v)) remplacees.push_back("un élément sans code");
      continue;
    }
    const std::string code = remplacerFautesUtf8(texteChamp(*e, "code"));
    const json::value* categorie = e->if_contains("categorie");
    const std::string origine(texteChamp(*e, "origine"));
    if (categorie && categorie->is_string() && !utf8Valide(categorie->get_string()) && origine.starts_with("Achat ")) {
      if (auto n = natures.find(std::string_view(origine).substr(6)); n != natures.end()) {
        const std::string retablie = categorieDAchat(n->second);
        (*e)["categorie"] = retablie;
        retablies.push_back(code + " (« " + retablie + " », " + origine.substr(6) + ")");
      }
    }
    // Anything else that is not UTF-8 in the register: replaced, so the register reads again.
    if (remplacerFautesUtf8(v)) remplacees.push_back(code.empty() ? "un élément sans code" : code);
  }
  if (retablies.empty() && remplacees.empty()) return {};

  std::vector<std::string> lignes;
  auto liste = [](const std::vector<std::string>& l) {
    std::string s;
    for (std::size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i];
    return s;
  };
  // One transaction: the register is rewritten whole, or left as it was.
  if (!store.ecrireTextes({{std::string(k), texteJson(livre)}})) {
    lignes.push_back("Le registre « finances » contient des caractères illisibles et n’a pas pu être réparé au "
                     "démarrage : restaurez une sauvegarde (Paramètres › Données et sauvegardes).");
    return lignes;
  }
  if (!retablies.empty())
    lignes.push_back("Registre « finances » réparé au démarrage : catégorie des dépenses d’achat rétablie pour " +
                     liste(retablies) + ".");
  if (!remplacees.empty())
    lignes.push_back("Registre « finances » réparé au démarrage : caractères illisibles remplacés par « \uFFFD » dans " +
                     liste(remplacees) + ".");
  return lignes;
}

}  // namespace kemora::finances
