#include "core/sauvegarde/verification.hpp"

#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"
#include "core/sauvegarde/document.hpp"

namespace kemora {

SauvegardeVerifiee verifierSauvegarde(std::string_view contenu) {
  if (contenu.size() > tailleMaxSauvegarde) throw Refus("Fichier trop volumineux.");

  // One block of memory for the whole document, released with it: 60 MB of texts in one parse.
  boost::system::error_code ec;
  json::value valeur = analyserJson(contenu, ec, json::make_shared_resource<json::monotonic_resource>());
  if (ec) throw Refus("Ce fichier n'est pas une sauvegarde KEMORA (format illisible).");

  const json::object* doc = valeur.if_object();
  const json::value* format = doc ? doc->if_contains("format") : nullptr;
  const json::value* donnees = doc ? doc->if_contains("donnees") : nullptr;
  if (!format || !format->is_string() || format->get_string() != formatSauvegarde || !donnees || !donnees->is_object())
    throw Refus("Ce fichier n'est pas une sauvegarde KEMORA.");

  const json::value* produit = doc->if_contains("produit");
  const json::object* produitObjet = produit ? produit->if_object() : nullptr;
  const json::value* id = produitObjet ? produitObjet->if_contains("id") : nullptr;
  if (!id || !id->is_string() || id->get_string() != produitId) {
    const json::value* nom = produitObjet ? produitObjet->if_contains("nom") : nullptr;
    const std::string origine = nom && nom->is_string() && !nom->get_string().empty()
                                    ? std::string(nom->get_string())
                                    : std::string("un autre logiciel");
    throw Refus("Cette sauvegarde vient de " + origine + " : elle ne peut pas être restaurée dans " +
                std::string(produitNom) + ".");
  }

  const json::object& tables = donnees->get_object();
  for (const auto& m : tables)
    if (!m.value().is_string()) throw Refus("Sauvegarde endommagée : contenu inattendu.");

  const json::value* controle = doc->if_contains("controle");
  if (!controle || !controle->is_string() || controle->get_string() != empreinteDonnees(tables))
    throw Refus("Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.");

  const std::size_t nombreTables = tables.size();
  const std::int64_t enregistrements = enregistrementsDesDonnees(tables);
  // Moved whole, memory included: assigning to an object of other memory would copy it.
  return SauvegardeVerifiee{std::move(valeur.get_object()), nombreTables, enregistrements};
}

}  // namespace kemora
