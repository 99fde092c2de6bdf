/*
 * Takes in payments against a sale, cancels them, and finishes a payment left in the journal.
 * encaisser replays the journal, checks amount and date against the sale, then writes a receipt
 * and a ledger income that share one id, financeId. Cancelling follows that id to offset the
 * income, and the replay requires the same link before it trusts a journal. Each operation gathers
 * its writes and hands them to the store in a single call, so the two tables stay in step.
 * encaissementCompte is the test other code uses to decide which receipts reduce what a sale owes.
 */
#include "core/commerce/ventes/encaissements.hpp"

#include <cmath>

#include "core/comptes/finances/finances.hpp"
#include "core/commerce/ventes/fiscalite.hpp"
#include "core/registre/annulation.hpp"
#include "core/commerce/ventes/ventes.hpp"
#include "core/registre/arguments.hpp"
#include "core/registre/prealables.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/refus.hpp"

namespace kemora::ventes {

namespace {

constexpr std::string_view noticeEchec =
    "Enregistrement impossible : aucun encaissement enregistré. Vérifiez l’espace disque puis réessayez.";
constexpr std::array<std::string_view, 4> modes{"Espèces", "Mobile Money", "Virement", "Autre"};

// Picks the ledger category of the income. Live fish are settled first by the product's beginning;
// for other sales one of the three words anywhere in the product is enough. A product containing
// "fumé" gives "Vente de produits transformés", and one with none of the words falls back to
// "Vente de poissons". The match is case sensitive.
std::string categorie(const json::object& vente) {
  const std::string_view produit = texteChamp(vente, "produit");
  if (natureDe(vente) == "Poissons vivants")
    return produit.starts_with("Alevins") ? "Vente d'alevins" : "Vente de poissons";
  for (auto mot : {"fumé", "séché", "Filets"})
    if (produit.find(mot) != std::string_view::npos) return "Vente de produits transformés";
  return "Vente de poissons";
}

// Refuses in two ways: a Refus is thrown when the operation itself cannot go on, while a bad
// amount or date returns ok false with the field to point at. Nothing is written before the final
// enregistrer.
json::value encaisser(Noyau& n, const json::object& args) {
  Store& store = n.store;
  // Must come before the tables are read: a replayed payment adds a receipt, and a balance
  // computed without it would let the same debt be paid twice.
  if (auto arret = reprendreJournalEncaissement(store))
    throw Refus("Reprise en attente : redémarrez avant un autre paiement");
  const TableControlee recus = store.lireTableControlee(cle("encaissements"));
  const TableControlee grandLivre = store.lireTableControlee(cle("finances"));
  // The balance and both new codes are derived from these tables, so an unreadable one stops the
  // payment rather than being taken as empty.
  if (recus.erreur) throw Refus(noticeRegistreIllisible(cle("encaissements")));
  if (grandLivre.erreur) throw Refus(noticeRegistreIllisible(cle("finances")));

  const std::string_view venteId = texteArgument(args, "venteId");
  const Lignes ventes = store.lireTable(cle("ventes"));
  const json::object* vente = ficheParId(*ventes, venteId);
  if (!vente) throw Refus("Vente liée introuvable");
  if (estAnnulee(*vente)) throw Refus("Vente annulée : aucun encaissement possible");

  // What the sale has received so far. Cancelled receipts are left out, so their amount can be
  // paid again.
  double recu = 0;
  for (const auto& v : *recus.lignes)
    if (texteChamp(v.get_object(), "venteId") == venteId && !estAnnulee(v.get_object()))
      recu += nombreSouple(v.get_object().if_contains("montant"));
  const double total = nombreSouple(vente->if_contains("total"));
  const double reste = total - recu;
  const Saisie s(args);
  const std::optional<double> montant = s.decimal("montant");
  // Whole and small enough for a double to hold exactly, so sums and differences of amounts stay
  // exact.
  const auto entierSur = [](double x) { return std::isfinite(x) && x == std::floor(x) && std::fabs(x) <= entierSurMaximum; };
  // With a total of 10000 and 4000 received, reste is 6000: 6000 is accepted, while 6001, 0 and
  // 12.5 are refused. A settled sale has reste 0, so no amount can pass.
  if (!montant || !entierSur(*montant) || *montant <= 0 || *montant > reste || !entierSur(reste))
    return json::object{{"ok", false}, {"notice", "Montant refusé : vérifiez le solde restant"}, {"champ", "montant"}};
  const json::value* date = s.valeur("date");
  if (!date || !date->is_string() || !dateReelle(date->get_string()))
    return json::object{{"ok", false}, {"notice", "Date de paiement invalide"}, {"champ", "date"}};
  // Money is received on a day that has come, and not before the sale it pays.
  const std::string_view dateVente = texteChamp(*vente, "date");
  // Dates are compared as text, which matches calendar order only while they are written year
  // first with fixed width.
  if (std::string(date->get_string()) > dernierJourPermis(store.horloge()))
    return json::object{
        {"ok", false}, {"notice", "La date du paiement ne peut pas être dans le futur."}, {"champ", "date"}};
  // A payment on the day of the sale is accepted. When the sale's own date is not well formed
  // there is nothing to compare with, and the check is skipped.
  if (dateBienFormee(dateVente) && std::string_view(date->get_string()) < dateVente)
    return json::object{{"ok", false},
                        {"notice", "La date du paiement ne peut pas précéder celle de la vente (" +
                                       afficherDate(dateVente) + ")."},
                        {"champ", "date"}};
  const std::string mode(s.choix("mode", modes).get_string());

  const std::string t = store.maintenantIso();
  const std::string code = prochainCodeApresTiret(*recus.lignes, "REC");
  const std::string codeFinance = prochainCodeChiffres(*grandLivre.lignes, "FIN");
  // The income must have a code of its own, so a clash with an existing ledger entry stops the
  // payment before anything is written.
  for (const auto& v : *grandLivre.lignes)
    if (texteChamp(v.get_object(), "code") == codeFinance)
      throw Refus("Référence financière déjà utilisée : opération refusée");
  const std::string venteCode(texteChamp(*vente, "code")), client(texteChamp(*vente, "client"));
  // Made before both records because each needs it: it is the income's id and the receipt's
  // financeId. Cancelling and journal replay both rely on the two being equal.
  const std::string financeId = nouvelIdentifiant();
  json::object recette{{"id", financeId},
                       {"code", codeFinance},
                       {"type", "Recette"},
                       {"dateOperation", date->get_string()},
                       {"libelle", "Encaissement " + code + " · " + venteCode + " · " + client},
                       {"categorie", categorie(*vente)},
                       {"montant", *montant},
                       {"modePaiement", mode},
                       {"observations", "Versement confirmé " + code + " pour " + venteCode + " — écriture protégée"},
                       {"createdAt", t},
                       {"origine", "Encaissement " + code}};
  json::object paiement{{"id", nouvelIdentifiant()}, {"code", code},          {"venteId", venteId},
                        {"venteCode", venteCode},     {"montant", *montant},   {"mode", mode},
                        {"date", date->get_string()}, {"createdAt", t},        {"financeId", financeId},
                        {"financeCode", codeFinance}};
  // One commit instead of the journal: the receipt and its income are written together or not at all.
  store.enregistrer({Ecriture::ajouter(std::string(cle("encaissements")), paiement),
                     Ecriture::ajouter(std::string(cle("finances")), recette)},
                    noticeEchec);
  return json::object{{"ok", true}, {"notice", code + " confirmé · " + afficherNombre(*montant, 0) + " FCFA"}};
}

// Called through regleEncaissement. It adds the offsetting ledger entry to commit without saving,
// so annuler can write it with the cancelled receipt, and returns the notice naming both codes.
std::string annulerEncaissement(Store& store, const json::object& recu, const Annulation& a,
                                std::vector<Ecriture>& commit) {
  const std::string code(texteChamp(recu, "code"));
  const json::object inverse =
      finances::ecritureInverse(store, commit, texteChamp(recu, "financeId"), recu, "l’encaissement " + code, a);
  return "Encaissement " + code + " annulé · écriture " + std::string(texteChamp(inverse, "code"));
}

const RegleAnnulation regleEncaissement{
    .introuvable = "Encaissement introuvable.",
    .designation = [](const json::object& e) { return "l’encaissement " + std::string(texteChamp(e, "code")); },
    .feminin = false,
    .inverser = annulerEncaissement};

// Finds the receipt, lets annulerFiche gather the writes and the notice, then saves them together.
// A form refusal becomes an ok false answer with its field; other exceptions pass through to the
// caller.
json::value annuler(Noyau& n, const json::object& args) {
  Store& store = n.store;
  if (store.estEndommagee(cle("encaissements"))) throw Refus(noticeRegistreIllisible(cle("encaissements")));
  const Lignes recus = store.lireTableEntiere(cle("encaissements"));
  const json::object* recu = nullptr;
  // An empty id argument matches nothing, so a record without an id cannot be cancelled by
  // accident. recu points into the table held by recus, which must stay alive until annulerFiche
  // is done.
  for (const auto& v : *recus)
    if (const auto* o = v.if_object(); o && !texteArgument(args, "id").empty() && texteChamp(*o, "id") == texteArgument(args, "id"))
      recu = o;
  if (!recu) throw Refus(regleEncaissement.introuvable);
  std::vector<Ecriture> commit;
  std::string notice;
  try {
    notice = annulerFiche(store, "encaissements", *recu, args, regleEncaissement, commit);
  } catch (const RefusFormulaire& refus) {
    return json::object{{"ok", false}, {"notice", refus.what()}, {"champ", refus.champ()}};
  }
  // The only write of the cancellation: a refusal above leaves both tables as they were.
  store.enregistrer(std::move(commit), regleEncaissement.echecEcriture);
  return json::object{{"ok", true}, {"notice", std::move(notice)}};
}

}  // namespace

bool encaissementCompte(const json::object& e) { return encaissementValide(e) && !estAnnulee(e); }

// Amounts stored as text do not count, only JSON numbers. 5000 passes; 0, -5000 and 12.5 fail, and
// the upper bound also rejects infinity, which the whole-number test alone would let through.
bool encaissementValide(const json::object& e) {
  const json::value* m = e.if_contains("montant");
  if (!m || !m->is_number()) return false;
  const double x = m->to_number<double>();
  return !texteChamp(e, "venteId").empty() && !texteChamp(e, "financeId").empty() && x > 0 &&
         x == std::floor(x) && x <= entierSurMaximum;
}

// An empty answer means either that there was no journal or that it was replayed and removed, so
// callers need to test only for a stop text.
std::optional<std::string> reprendreJournalEncaissement(Store& store) {
  const std::string_view cleJournal = cle("journalEncaissement");
  const std::optional<std::string> texte = store.lireTexte(cleJournal);
  if (!texte || texte->empty()) return std::nullopt;
  boost::system::error_code ec;
  const json::value journal = analyserJson(*texte, ec);
  const json::object* o = !ec && journal.is_object() ? &journal.get_object() : nullptr;
  const json::value* paiement = o ? o->if_contains("paiement") : nullptr;
  const json::value* operation = o ? o->if_contains("operation") : nullptr;
  // Both records need an id, and the receipt must name this very income; otherwise the replay
  // could book a receipt whose cancellation would not find its ledger entry.
  if (!paiement || !paiement->is_object() || !operation || !operation->is_object() ||
      texteChamp(paiement->get_object(), "id").empty() || texteChamp(operation->get_object(), "id").empty() ||
      texteChamp(paiement->get_object(), "financeId") != texteChamp(operation->get_object(), "id"))
    return std::string("Journal d'encaissement invalide : intervention requise");
  const TableControlee recus = store.lireTableControlee(cle("encaissements"));
  const TableControlee grandLivre = store.lireTableControlee(cle("finances"));
  // Absence cannot be judged from an unreadable table: a record already there could be added a
  // second time.
  if (recus.erreur || grandLivre.erreur) return std::string("Registre invalide : reprise interrompue");
  std::vector<Ecriture> commit;
  // Each record is looked up on its own, so a write interrupted between the two adds just the
  // missing half. If both are present, only the journal's removal is committed.
  if (!ficheParId(*recus.lignes, texteChamp(paiement->get_object(), "id")))
    commit.push_back(Ecriture::ajouter(std::string(cle("encaissements")), paiement->get_object()));
  if (!ficheParId(*grandLivre.lignes, texteChamp(operation->get_object(), "id")))
    commit.push_back(Ecriture::ajouter(std::string(cle("finances")), operation->get_object()));
  // Part of the same commit as the records: if the commit fails, the journal stays and the replay
  // can be tried again.
  commit.push_back(Ecriture{std::string(cleJournal), std::nullopt});
  if (!store.validerEcritures(std::move(commit)).ok) return std::string("Registre invalide : reprise interrompue");
  return std::nullopt;
}

void enregistrerCommandesEncaissements(Registre& registre) {
  registre.ajouter("ventes.encaisser", encaisser);
  registre.ajouter("ventes.annulerEncaissement", annuler);
  // Every reading of the receipts or the ledger (pages, alerts, reports, documents) sees the
  // payment an interrupted write left in the journal; one that cannot be replayed stays for
  // the start, which says why, and for the payment, which is refused.
  // The journal's absence is read from the kept tables: no file read on every command.
  avantChaqueCommande("ventes.journalEncaissement", [](Noyau& n) {
    // The stop text is dropped on purpose, so a journal that cannot be replayed does not block
    // unrelated commands; encaisser makes the same call and does refuse.
    if (!n.store.lireObjet(cle("journalEncaissement")).empty()) reprendreJournalEncaissement(n.store);
  });
}

}  // namespace kemora::ventes
