/*
 * Keeps the tax settings and computes the taxes of a sale from them. Reading turns the stored
 * object into ParametresFiscaux and skips tax entries that are not valid; each command that
 * changes something edits such a copy, merges it back through aEcrire and answers with the
 * settings as saved. For a sale, montantDuFormulaire gives the exact product of quantity and
 * price, and calculerFiscalite rounds it and adds the ticked taxes. Amounts go through Decimal so
 * that binary fractions do not shift a rounding.
 */
#include "core/commerce/ventes/fiscalite.hpp"

#include <algorithm>
#include <cmath>

#include "core/registre/arguments.hpp"
#include "core/registre/formulaire.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/nombres.hpp"
#include "core/store/refus.hpp"

namespace kemora::ventes {

namespace {
constexpr std::string_view noticeEchec = "Échec de sauvegarde des paramètres fiscaux";
constexpr std::string_view noticeEnregistre = "Paramètres fiscaux enregistrés";

// A rate is a percentage from 0 to 100, both ends included; a rate stored as text is not accepted.
std::optional<double> tauxValide(const json::value* v) {
  if (!v || !v->is_number()) return std::nullopt;
  const double t = v->to_number<double>();
  if (!std::isfinite(t) || t < 0 || t > 100) return std::nullopt;
  return t;
}

// The stored object with the settings' members replaced: members it does not know stay.
json::value aEcrire(Store& store, const ParametresFiscaux& p) {
  // The object is read again rather than rebuilt from p, because ParametresFiscaux carries only
  // the three members enObjet writes. The taxes array is replaced as a whole, not merged entry by
  // entry.
  json::object o = store.lireObjet(cle("fiscalite"));
  for (auto& [k, v] : enObjet(p)) o[k] = v;
  return o;
}

json::object reponse(const ParametresFiscaux& p) {
  return json::object{{"ok", true}, {"notice", noticeEnregistre}, {"fiscalite", enObjet(p)}};
}
}  // namespace

// Tolerant reading: a missing or mistyped member keeps the default of ParametresFiscaux. A tax
// needs a text name and a valid rate to be kept; a skipped one is also absent from the next save,
// since the list is written back whole.
ParametresFiscaux lireParametresFiscaux(Store& store) {
  const json::object o = store.lireObjet(cle("fiscalite"));
  ParametresFiscaux p;
  if (const auto* v = o.if_contains("pays"); v && v->is_string()) p.pays = v->get_string();
  if (const auto* v = o.if_contains("identifiantFiscal"); v && v->is_string()) p.identifiantFiscal = v->get_string();
  if (const auto* v = o.if_contains("taxes"); v && v->is_array())
    for (const auto& t : v->get_array()) {
      if (!t.is_object()) continue;
      const json::object& x = t.get_object();
      const auto* nom = x.if_contains("nom");
      const auto taux = tauxValide(x.if_contains("taux"));
      if (!nom || !nom->is_string() || !taux) continue;
      const auto* parDefaut = x.if_contains("parDefaut");
      // Only a JSON true marks a default tax; absent, null or another type reads as false.
      p.taxes.push_back({std::string(texteChamp(x, "id")), std::string(nom->get_string()), *taux,
                         parDefaut && parDefaut->is_bool() && parDefaut->get_bool()});
    }
  return p;
}

json::object enObjet(const ParametresFiscaux& p) {
  json::array taxes;
  for (const auto& t : p.taxes)
    taxes.push_back(json::object{{"id", t.id}, {"nom", t.nom}, {"taux", t.taux}, {"parDefaut", t.parDefaut}});
  return json::object{{"pays", p.pays}, {"identifiantFiscal", p.identifiantFiscal}, {"taxes", std::move(taxes)}};
}

// Returns the tax breakdown, or nothing when an amount cannot be held as an exact whole number.
// Each tax is taken on the rounded pre-tax amount, never on another tax: with ht 10000, 18 % gives
// 1800 and 5 % gives 500, so ttc is 12300.
std::optional<json::object> calculerFiscalite(const Decimal& montant, const ParametresFiscaux& p,
                                              std::span<const std::string> cochees) {
  const std::optional<std::int64_t> ht = entierDemiHaut(montant);
  if (!ht) return std::nullopt;
  const std::optional<Decimal> exact = decimalDeNombre(static_cast<double>(*ht));
  std::int64_t ttc = *ht;
  json::array taxes;
  for (const auto& t : p.taxes) {
    // Taxes follow the order of the settings, not the order of the ticks, and a ticked id that no
    // longer exists is ignored.
    if (std::find(cochees.begin(), cochees.end(), t.id) == cochees.end()) continue;
    // Each tax is rounded on its own before it is added, so the lines shown add up to ttc. For ht
    // 1005 at 18 %, 180.9 becomes 181 and ttc 1186.
    const std::optional<std::int64_t> m = entierDemiHaut(centieme(produit(*exact, *decimalDeNombre(t.taux))));
    // Compares with the room left instead of adding first, so ttc cannot pass the limit.
    if (!m || *m > static_cast<std::int64_t>(entierSurMaximum) - ttc) return std::nullopt;
    ttc += *m;
    // The name and rate are copied into the result, so it can be read without the settings.
    taxes.push_back(json::object{{"nom", t.nom}, {"taux", t.taux}, {"montant", *m}});
  }
  return json::object{{"pays", p.pays},
                      {"identifiantFiscal", p.identifiantFiscal},
                      {"ht", *ht},
                      {"taxes", std::move(taxes)},
                      {"ttc", ttc}};
}

namespace {
// A field as the exact decimal it was typed (a JSON number: its shortest text).
std::optional<Decimal> decimalExact(const Saisie& s, std::string_view champ) {
  const json::value* v = s.valeur(champ);
  if (!v) return std::nullopt;
  if (v->is_number()) return decimalDeNombre(v->to_number<double>());
  return v->is_string() ? decimalDeTexte(v->get_string()) : std::nullopt;
}
}  // namespace

// The product is left unrounded because calculerFiscalite does the rounding: 2.5 at 1001 gives
// 2502.5, which then becomes 2503. A missing or unreadable field gives no amount at all.
std::optional<Decimal> montantDuFormulaire(const Saisie& s) {
  const std::optional<Decimal> quantite = decimalExact(s, "quantite"), prix = decimalExact(s, "prixUnitaire");
  if (!quantite || !prix) return std::nullopt;
  return produit(*quantite, *prix);
}

void enregistrerCommandesFiscalite(Registre& registre) {
  registre.ajouter("fiscalite.lire", [](Noyau& n, const json::object&) -> json::value {
    return json::object{{"fiscalite", enObjet(lireParametresFiscaux(n.store))}, {"pays", choix(pays)}};
  });
  registre.ajouter("fiscalite.enregistrer", [](Noyau& n, const json::object& args) -> json::value {
    ParametresFiscaux p = lireParametresFiscaux(n.store);
    const Saisie s(args);
    // Only members present in the arguments change, so the country can be saved without touching
    // the tax number.
    if (args.contains("pays")) p.pays = s.choix("pays", pays).get_string();
    if (args.contains("identifiantFiscal"))
      p.identifiantFiscal = s.texte("identifiantFiscal", Espaces::Retires).get_string();
    n.store.enregistrer({Ecriture{std::string(cle("fiscalite")), aEcrire(n.store, p)}}, noticeEchec);
    return reponse(p);
  });
  registre.ajouter("fiscalite.ajouterTaxe", [](Noyau& n, const json::object& args) -> json::value {
    ParametresFiscaux p = lireParametresFiscaux(n.store);
    const Saisie s(args);
    const json::value* nom = s.valeur("nom");
    const std::optional<double> taux = s.decimal("taux");
    const std::string_view nomTrime = nom && nom->is_string() ? sansEspaces(nom->get_string()) : std::string_view();
    if (nomTrime.empty() || nombreDeCaracteres(nomTrime) > longueurTexteCourt || !taux || !std::isfinite(*taux) ||
        *taux < 0 || *taux > 100)
      return json::object{{"ok", false}, {"notice", "Nom ou taux invalide"}, {"champ", nomTrime.empty() ? "nom" : "taux"}};
    // The rate is kept as typed, with no rounding, and the new id is what a sale's ticks and the
    // two commands below use to find the tax.
    p.taxes.push_back({nouvelIdentifiant(), std::string(nomTrime), *taux});
    n.store.enregistrer({Ecriture{std::string(cle("fiscalite")), aEcrire(n.store, p)}}, noticeEchec);
    return reponse(p);
  });
  registre.ajouter("fiscalite.parDefaut", [](Noyau& n, const json::object& args) -> json::value {
    ParametresFiscaux p = lireParametresFiscaux(n.store);
    const std::string id(texteArgument(args, "id"));
    const auto taxe = std::find_if(p.taxes.begin(), p.taxes.end(), [&](const Taxe& t) { return t.id == id; });
    if (taxe == p.taxes.end()) throw Refus("Taxe introuvable : elle a peut-être été retirée.");
    const json::value* choix = args.if_contains("parDefaut");
    // Sets the mark to the given value rather than toggling it, so repeating the command changes
    // nothing. Other taxes keep their mark: several can be default at once.
    taxe->parDefaut = choix && choix->is_bool() && choix->get_bool();
    n.store.enregistrer({Ecriture{std::string(cle("fiscalite")), aEcrire(n.store, p)}}, noticeEchec);
    return reponse(p);
  });
  registre.ajouter("fiscalite.retirerTaxe", [](Noyau& n, const json::object& args) -> json::value {
    ParametresFiscaux p = lireParametresFiscaux(n.store);
    const std::string id(texteArgument(args, "id"));
    // An unknown id removes nothing and still answers ok, so retiring the same tax twice is
    // harmless, unlike fiscalite.parDefaut, which refuses it.
    std::erase_if(p.taxes, [&](const Taxe& t) { return t.id == id; });
    n.store.enregistrer({Ecriture{std::string(cle("fiscalite")), aEcrire(n.store, p)}}, noticeEchec);
    return reponse(p);
  });
}

}  // namespace kemora::ventes
