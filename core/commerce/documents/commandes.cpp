/*
 * Exposes the invoice and the receipt as two commands. Each takes an id from its arguments, has
 * the document built from the store, and answers with the page, its reference and its kind.
 */
#include "core/commerce/documents/documents.hpp"
#include "core/registre/arguments.hpp"

namespace kemora::documents {

namespace {
json::value enReponse(Document d) {
  return json::object{{"html", std::move(d.html)}, {"reference", std::move(d.reference)}, {"kind", std::move(d.kind)}};
}
}  // namespace

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("ventes.facture", [](Noyau& n, const json::object& args) -> json::value {
    return enReponse(facture(n.store, texteArgument(args, "venteId")));
  });
  registre.ajouter("ventes.recu", [](Noyau& n, const json::object& args) -> json::value {
    return enReponse(recu(n.store, texteArgument(args, "encaissementId")));
  });
}

}  // namespace kemora::documents
