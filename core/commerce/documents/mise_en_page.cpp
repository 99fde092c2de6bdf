/*
 * Turns stored records and numbers into the HTML pieces and display text that a sale's documents
 * are assembled from. A page begins with debutDocument, which stops after the closing head tag, so
 * the caller opens the body and closes the document. bandeauAnnulation and identiteOrganisation
 * return text that is already escaped, while nomOrganisation, montantFcfa, nombreFrancais and
 * texte return it raw, so a caller must know which kind it holds to escape it exactly once.
 */
#include "core/commerce/documents/mise_en_page.hpp"

#include "core/commerce/documents/documents.hpp"

#include "core/registre/vue_registre.hpp"
#include "core/commerce/documents/documents.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora::documents {

std::string bandeauAnnulation(const json::object& fiche, std::string_view mot) {
  const json::value* a = fiche.if_contains("annulation");
  if (!a || !a->is_object()) return {};
  std::string h = "<div class=\"annulation\"><strong>" + std::string(mot) + "</strong>";
  if (const std::string date = texte(a->get_object(), "date"); !date.empty())
    h += "le " + echapperHtml(afficherDate(date)) + " · ";
  return h + "Motif : " + echapperHtml(texte(a->get_object(), "motif")) + "</div>";
}

std::string nomOrganisation(Store& store) {
  const json::object structure = store.lireObjet(cle("structure"));
  std::string nom = texteLu(structure, "nom");
  // A name made only of spaces counts as blank, but a filled one is returned as stored, not
  // trimmed.
  return sansEspaces(nom).empty() ? std::string("KEMORA Dizururadozu Duz") : nom;
}

std::vector<std::string> identiteOrganisation(Store& store) {
  const json::object structure = store.lireObjet(cle("structure"));
  static constexpr std::pair<std::string_view, std::string_view> lignes[] = {
      {"adresse", ""}, {"telephone", "Tél. : "}, {"nif", "NIF : "}, {"rccm", "RCCM : "}};
  std::vector<std::string> identite;
  for (const auto& [champ, libelle] : lignes) {
    const std::string valeur = texteLu(structure, champ);
    // Label and value are escaped together here, so escaping the line again in the caller would
    // show entities as text.
    if (!sansEspaces(valeur).empty()) identite.push_back(echapperHtml(std::string(libelle) + valeur));
  }
  return identite;
}

std::string montantFcfa(const json::value* valeur) {
  if (valeur && valeur->is_string()) return std::string(valeur->get_string()) + " FCFA";
  return afficherNombre(valeur) + " FCFA";
}

std::string nombreFrancais(const json::value* valeur) {
  if (!valeur) return "";
  if (valeur->is_number()) return afficherNombre(valeur->to_number<double>(), 20);
  // texteLu reads a member of an object, so the lone value is wrapped under a throwaway key to
  // follow the same text rules as a stored field.
  json::object boite{{"v", *valeur}};
  return texteLu(boite, "v");
}

std::string texte(const json::object& fiche, std::string_view champ) { return texteLu(fiche, champ); }

std::string debutDocument(std::string_view titreEchappe, std::string_view style, bool fenetreMobile) {
  std::string h = "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">";
  if (fenetreMobile) h += "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">";
  // Defence in depth beside the escaping: a document opened from stored data runs nothing.
  h += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">";
  h += "<title>";
  // Inserted as is: the caller escapes the title, and the style must be trusted constant text.
  h += titreEchappe;
  h += "</title><style>";
  h += style;
  h += "</style></head>";
  return h;
}

}  // namespace kemora::documents
