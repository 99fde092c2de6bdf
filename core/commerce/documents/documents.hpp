#pragma once
// The printable invoice of a sale and receipt of a payment: self-contained HTML pages built here
// from the stored records, opened by the host (or a browser tab) for printing. Nothing is written.
#include <boost/json.hpp>

#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/store/store.hpp"

namespace kemora::documents {

// "&" first, then "<", ">", the double quote and the apostrophe as character references.
std::string echapperHtml(std::string_view valeur);

// A document and what the host files it under: {html, reference, kind}.
struct Document {
  std::string html, reference, kind;
};

// The invoice of the sale with this id; refuses "Vente introuvable." when it is not stored.
Document facture(Store& store, std::string_view venteId);
// The receipt with this id and its balance; refuses "Vente liée introuvable" when its sale is gone.
Document recu(Store& store, std::string_view encaissementId);

// "ventes.facture" {venteId}, "ventes.recu" {encaissementId}.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::documents
