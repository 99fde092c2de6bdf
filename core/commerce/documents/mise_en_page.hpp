#pragma once
// What the invoice and the receipt share: the organisation's name, values as text (escaped by
// the caller), and the head of a page that runs nothing.
#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora::documents {

namespace json = boost::json;

// The structure's name, or the product's when it is blank.
std::string nomOrganisation(Store& store);
// The organisation's address, telephone, NIF and RCCM lines, those filled only, already escaped:
// "Tél. : 90 00 00 00", "NIF : 12345/P".
std::vector<std::string> identiteOrganisation(Store& store);
// An amount the French way followed by " FCFA"; a text a restored table holds there, as it is.
std::string montantFcfa(const json::value* valeur);
// A quantity or a rate the French way (196,7; 1 250,5 with U+202F), or the stored text as it is.
std::string nombreFrancais(const json::value* valeur);
// A stored text (or number) as text; anything else empty.
std::string texte(const json::object& fiche, std::string_view champ);
// The red band of a cancelled sale or receipt: "ANNULÉE" (or "ANNULÉ"), the date and the reason,
// escaped; empty for a record that is not cancelled. Its style rule is styleAnnulation.
std::string bandeauAnnulation(const json::object& fiche, std::string_view mot);
inline constexpr std::string_view styleAnnulation =
    ".annulation{margin:12px 0;padding:8px 12px;border:2px solid #b42318;color:#b42318;font-weight:700}"
    ".annulation strong{font-size:18px;letter-spacing:1px;margin-right:8px}";
// "<!doctype html>" (the host's accepted beginning), charset, a policy that allows no script,
// no image and no request (only the inline style), the title and the style.
std::string debutDocument(std::string_view titreEchappe, std::string_view style, bool fenetreMobile);

}  // namespace kemora::documents
