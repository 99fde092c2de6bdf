#include "core/registre/registre.hpp"

#include <stdexcept>

#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"

namespace kemora {

void Registre::ajouter(std::string nom, Commande commande) {
  if (commandes_.contains(nom)) throw std::logic_error("Commande enregistrée deux fois : " + nom);
  commandes_.emplace(std::move(nom), std::move(commande));
}

std::vector<std::string> Registre::noms() const {
  std::vector<std::string> liste;
  for (const auto& [nom, commande] : commandes_) liste.push_back(nom);
  return liste;
}

bool Registre::connait(std::string_view nom) const { return commandes_.find(nom) != commandes_.end(); }

Reponse Registre::executer(Noyau& noyau, std::string_view nom, std::string_view argumentsJson) {
  std::lock_guard verrou(unSeul_);
  auto it = commandes_.find(nom);
  if (it == commandes_.end()) return {false, "Commande inconnue : " + std::string(nom)};
  json::object arguments;
  if (!argumentsJson.empty()) {
    boost::system::error_code ec;
    json::value v = analyserJson(argumentsJson, ec);
    if (ec || !(v.is_object() || v.is_null()))
      return {false, "Requête illisible : les arguments doivent être un objet JSON."};
    if (v.is_object()) arguments = std::move(v.get_object());
  }
  try {
    noyau.store.rafraichir();
    return {true, texteJson(it->second(noyau, arguments))};
  } catch (const Refus& r) {
    return {false, r.what()};
  } catch (const std::exception& e) {
    return {false, std::string("Erreur inattendue : ") + e.what()};
  }
}

}  // namespace kemora
