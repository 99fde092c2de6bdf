/*
 * Turns a purchase form into one stored purchase plus the records that follow from it, and undoes
 * them on cancellation. The form passes through controler, which checks and copies the common
 * fields, then creationLiee, which brings goods into stock or stocks a pond and books the expense.
 * The working form travels between the two inside the purchase under "saisie". Both directions
 * only gather writes in a commit list, so a refusal thrown midway leaves that list unused.
 * Cancellation relies on the ids that creation left on the purchase: lotId, stockId and financeId.
 */
#include "core/commerce/achats/achats.hpp"

#include <cmath>

#include "core/comptes/finances/finances.hpp"
#include "core/comptes/stocks/mouvements.hpp"
#include "core/registre/annulation.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/store/refus.hpp"
#include "core/store/textes.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::achats {

namespace {

constexpr std::string_view noticeBase = "Achat refusé : fournisseur, date ou montant invalide";

// A short text of the form, trimmed and within the short texts' cap; absent reads as empty.
std::string texteOuVide(const Saisie& s, std::string_view champ) {
  // The result is copied into a string, so callers keep it independently of the form value it came
  // from.
  return std::string(s.texte(champ, Espaces::Retires).get_string());
}

// The form's checks that need no other table; the linked records are built with the code.
json::object controler(Store& store, const json::object& formulaire, const json::object*, bool) {
  // The last two parameters are left unnamed because nothing here depends on them. The purchase
  // returned has no code or createdAt yet; both must be on it before creationLiee runs, since the
  // linked records quote them.
  const Saisie s(formulaire);
  const std::string fournisseur = texteOuVide(s, "fournisseur");
  const json::value* date = s.valeur("date");
  // A missing amount becomes 0 and is refused by the test below. That test sees the rounded
  // amount, so one that rounds to 0 is refused too, and the figure checked is the figure stored.
  const double montant = arrondiDemiHaut(s.decimal("montant").value_or(0));
  // The order of the tests matters: date is known to be present and a string before it is read as
  // one. Writing !(montant > 0) rather than montant <= 0 also catches NaN, for which each
  // comparison is false.
  if (fournisseur.empty() || nombreDeCaracteres(fournisseur) > longueurTexteCourt || !date || !date->is_string() ||
      !dateReelle(date->get_string()) || std::string(date->get_string()) > dernierJourPermis(store.horloge()) ||
      !(montant > 0) || montant > 9007199254740991.0)
    throw RefusFormulaire(fournisseur.empty() ? "fournisseur" : !(montant > 0) ? "montant" : "date", std::string(noticeBase));
  json::object achat;
  achat["date"] = date->get_string();
  achat["fournisseur"] = fournisseur;
  achat["nature"] = s.choix("nature", natures);
  achat["libelle"] = texteOuVide(s, "libelle");
  achat["montant"] = montant;
  achat["modePaiement"] = s.choix("modePaiement", modesPaiement);
  achat["observations"] = s.note("observations", Espaces::Retires);
  // The working values the linked records are built from; removed before the purchase is stored.
  achat["saisie"] = formulaire;
  return achat;
}

// Feed or health products: the chosen article of the right category, or a new one, takes the
// quantity in with its movement.
void entreeEnStock(Store& store, std::vector<Ecriture>& commit, json::object& achat, const Saisie& s) {
  // A copy, because achat gains members further down and a view into it could be left dangling.
  const std::string code(texteChamp(achat, "code"));
  const bool aliment = texteChamp(achat, "nature") == "Aliments";
  const std::string_view categorie = aliment ? "Aliment" : "Santé";
  // The finite test is needed as well as the sign test: infinity is greater than 0 and would
  // otherwise enter the stock.
  const std::optional<double> q = s.decimal("quantite");
  if (!q || !std::isfinite(*q) || *q <= 0) throw RefusFormulaire("quantite", "Indiquez la quantité achetée");
  // Holds the rows for the whole function, since article points into them.
  const Lignes articles = store.lireTable(cle("stocks"));
  const json::value* choisi = s.valeur("stockId");
  const json::object* article = choisi && choisi->is_string() ? ficheParId(*articles, choisi->get_string()) : nullptr;
  // An article of the other category counts as no choice at all. A health product picked while the
  // nature is "Aliments" therefore leads to the new article branch, which then requires a name.
  if (article && texteChamp(*article, "categorie") != categorie) article = nullptr;
  const std::string motif = "Achat " + code + " · " + std::string(texteChamp(achat, "fournisseur"));
  const std::string t(texteChamp(achat, "createdAt"));
  json::object mouvement;
  json::object cible;
  if (article) {
    // An existing article keeps its own unit and product name; only the quantity and motive come
    // from the purchase. The movement takes the purchase's createdAt, so both bear the same time.
    mouvement = stocks::mouvementStock(store, commit, *article, {.type = "Entrée", .quantite = *q, .motif = motif, .horodatage = t});
    cible = *article;
  } else {
    const std::string nom = texteOuVide(s, "nouvelArticle");
    if (nom.empty()) throw RefusFormulaire("nouvelArticle", "Choisissez un article existant ou nommez le nouvel article");
    const json::value* unite = s.valeur("uniteArticle");
    // Created holding the quantity bought: its one movement is the entry from 0.
    cible = stocks::creerArticle(store, commit,
                                 json::object{{"produit", nom},
                                              {"categorie", categorie},
                                              {"quantite", *q},
                                              {"unite", unite && unite->is_string() ? unite->get_string() : "kg"},
                                              {"emplacement", aliment ? "Magasin à aliments" : "Pharmacie piscicole"},
                                              {"seuilAlerte", 0},
                                              {"observations", "Créé par l'achat " + code}},
                                 motif, t);
    // creerArticle hands back the article but not its movement, so the movement is looked up among
    // the writes just queued. The commit was empty when this function was called, so what is found
    // belongs to this purchase.
    for (const Ecriture& e : commit)
      if (e.cle == cle("mouvements") && !e.modifications.empty()) mouvement = e.modifications.back().fiche;
  }
  // These links are what cancellation and the panel later follow. The unit is taken from the
  // article, not from the form, so the quantity reads in the unit the stock is kept in.
  achat["stockId"] = texteChamp(cible, "id");
  achat["movementId"] = texteChamp(mouvement, "id");
  achat["quantite"] = *q;
  achat["unite"] = texteChamp(cible, "unite");
  // A label typed by the user is kept. Otherwise one is made from the article: 50 of "Granulé" in
  // "kg" gives "Granulé (50 kg)". It must be set here because the expense wording quotes it
  // afterwards.
  if (texteChamp(achat, "libelle").empty())
    achat["libelle"] = std::string(texteChamp(cible, "produit")) + " (" + afficherNombre(*q) + " " +
                       std::string(texteChamp(cible, "unite")) + ")";
}

// Fingerlings: a new batch in progress in an active pond that is not drying.
void empoissonnement(Store& store, std::vector<Ecriture>& commit, json::object& achat, const Saisie& s) {
  const std::optional<double> n = s.decimal("nombre");
  // Comparing with floor refuses fractions: 2.5 against 2 fails. It also refuses NaN, which
  // differs from itself, while infinity is stopped by the upper bound, so no separate finite test
  // is needed.
  if (!n || *n != std::floor(*n) || *n < 1 || *n > 10'000'000) throw RefusFormulaire("nombre", "Nombre de poissons invalide");
  const std::optional<double> poids = s.decimal("poidsMoyen");
  if (!poids || !std::isfinite(*poids) || *poids <= 0)
    throw RefusFormulaire("poidsMoyen", "Poids moyen des alevins invalide (en grammes)");
  // The context stays alive to the end of the function because bassin points into its rows.
  const auto ctx = contexteProduction(store);
  const json::value* bassinId = s.valeur("bassinId");
  const json::object* bassin = bassinId && bassinId->is_string() ? ctx->bassin(bassinId->get_string()) : nullptr;
  if (!bassin || !memeStatut(texteChamp(*bassin, "statut"), "Actif"))
    throw RefusFormulaire("bassinId", "Choisissez le bassin d’empoissonnement");
  // A pond can be "Actif" in its record and still be drying today, so the computed status is
  // checked on top of the stored one.
  const StatutBassin statut = statutBassin(*ctx, *bassin, dateDuJour(store.horloge()));
  if (statut.libelle == "En assec") throw RefusFormulaire("bassinId", "Bassin en assec : " + statut.detail);
  // The pond's own farm wins; the form's farm is used only when the pond has none. With neither,
  // the purchase is refused rather than creating a batch without a farm.
  std::string fermeId(texteChamp(*bassin, "fermeId"));
  if (fermeId.empty()) fermeId = texteOuVide(s, "fermeId");
  if (fermeId.empty()) throw RefusFormulaire("fermeId", "Choisissez la ferme de destination");

  const std::string code(texteChamp(achat, "code")), t(texteChamp(achat, "createdAt"));
  const json::value* e = s.valeur("espece");
  // A form without a species means Tilapia. The chosen name also selects the target weight below,
  // so it must be settled before the batch is built.
  const std::string espece(e && e->is_string() ? especeConnue(e->get_string()) : std::string_view("Tilapia"));
  const std::string souche = texteOuVide(s, "souche"), nom = texteOuVide(s, "nomLot");
  const json::value* st = s.valeur("stade");
  const std::string stade(st && st->is_string() ? st->get_string() : std::string_view("Grossissement"));
  const std::string fournisseur(texteChamp(achat, "fournisseur"));
  json::object lot{{"id", nouvelIdentifiant()},
                   {"code", prochainCode(ctx->lots(), "LOT")},
                   {"nom", nom.empty() ? espece + " acheté " + code : nom},
                   {"espece", espece},
                   {"souche", souche},
                   {"stade", stade},
                   {"fermeId", fermeId},
                   {"bassinId", texteChamp(*bassin, "id")},
                   {"origine", "Achat"},
                   {"fournisseur", fournisseur},
                   {"dateEmpoissonnement", texteChamp(achat, "date")},
                   {"nombreInitial", *n},
                   {"poidsMoyenInitial", *poids},
                   {"poidsCible", figuresEspece(espece).poidsCible},
                   {"statut", "En cours"},
                   {"dateFin", ""},
                   {"transferts", json::array{}},
                   {"responsable", ""},
                   {"observations", "Acheté à " + fournisseur + " (" + code + ")"},
                   {"createdAt", t},
                   {"updatedAt", t}};
  // Read before the batch is moved into the commit at the end; afterwards lot no longer holds its
  // members.
  achat["lotId"] = lot.at("id");
  achat["quantite"] = *n;
  achat["unite"] = "poisson(s)";
  // Without a typed label, the stage picks the noun: "Alevinage" gives "alevins", another stage
  // gives "juvéniles". The strain is appended only when there is one.
  if (texteChamp(achat, "libelle").empty()) {
    const std::string especeMinuscule = minusculesFr(figuresEspece(espece).nom);
    achat["libelle"] = afficherNombre(*n, 0) + " " + (stade == "Alevinage" ? "alevins" : "juvéniles") + " de " +
                       especeMinuscule + (souche.empty() ? "" : " " + souche);
  }
  commit.push_back(Ecriture::ajouter(std::string(cle("lots")), std::move(lot)));
}

// Builds the writes that accompany a new purchase and completes the purchase itself through the
// reference. The goods come first, then the expense, because the expense repeats the label the
// goods step may have filled in.
std::vector<Ecriture> creationLiee(Store& store, json::object& achat) {
  // Copied out before the erase on the next line, which destroys the original that s would
  // otherwise read.
  const json::object saisie = achat.at("saisie").as_object();
  achat.erase("saisie");
  const Saisie s(saisie);
  // A copy: the writes to the purchase below move its members, a view would read freed memory.
  const std::string nature(texteChamp(achat, "nature"));
  std::vector<Ecriture> commit;
  // Neutral values are set first, so a purchase of equipment still has the same link fields as the
  // others. Cancellation and the panel test these ids for being empty to learn what was created.
  achat["quantite"] = 0;
  achat["unite"] = "";
  achat["stockId"] = "";
  achat["movementId"] = "";
  achat["lotId"] = "";
  // At most one of the two goods steps runs, so stockId and lotId are not both filled by a
  // creation. Other natures have no article or batch to derive a label from, hence the demand for
  // a typed one.
  if (nature == "Aliments" || nature == "Produits de santé") entreeEnStock(store, commit, achat, s);
  else if (nature == "Alevins / juvéniles") empoissonnement(store, commit, achat, s);
  else if (texteChamp(achat, "libelle").empty()) throw RefusFormulaire("libelle", "Décrivez l'objet de l'achat");

  // The checked read tells an unreadable ledger from an empty one. Numbering from a ledger that
  // failed to load could give out a code already in use, so the purchase is refused instead.
  const TableControlee livre = store.lireTableControlee(cle("finances"));
  if (livre.erreur) throw Refus(noticeRegistreIllisible(cle("finances")));
  const std::string code(texteChamp(achat, "code"));
  json::object depense{{"id", nouvelIdentifiant()},
                       {"code", prochainCodeChiffres(*livre.lignes, "FIN")},
                       {"type", "Dépense"},
                       {"dateOperation", texteChamp(achat, "date")},
                       {"libelle", "Achat " + code + " · " + std::string(texteChamp(achat, "libelle")) + " · " +
                                       std::string(texteChamp(achat, "fournisseur"))},
                       {"categorie", finances::categorieDAchat(nature)},
                       {"montant", achat.at("montant")},
                       {"modePaiement", texteChamp(achat, "modePaiement")},
                       {"observations", "Écriture créée par l'achat " + code + " — écriture protégée"},
                       {"createdAt", texteChamp(achat, "createdAt")},
                       {"origine", "Achat " + code}};
  // The id and code are copied onto the purchase before depense is moved. The id lets cancellation
  // find the entry to reverse; the code serves the notice and the panel's links.
  achat["financeId"] = depense.at("id");
  achat["financeCode"] = depense.at("code");
  commit.push_back(Ecriture::ajouter(std::string(cle("finances")), std::move(depense)));
  return commit;
}

std::string notice(Store& store, const json::object& achat, bool) {
  std::string n = "Achat " + std::string(texteChamp(achat, "code")) + " enregistré · dépense " +
                  std::string(texteChamp(achat, "financeCode"));
  if (!texteChamp(achat, "lotId").empty()) {
    for (const auto& v : *store.lireTable(cle("lots")))
      if (texteChamp(v.get_object(), "id") == texteChamp(achat, "lotId"))
        return n + " · lot " + std::string(texteChamp(v.get_object(), "code")) + " empoissonné";
  }
  if (!texteChamp(achat, "stockId").empty()) return n + " · entrée en stock";
  return n;
}

// The batch a fingerling purchase stocked leaves the figures, closed as cancelled; refused once
// anything was recorded on it.
void annulerLot(Store& store, const json::object& achat, const Annulation& a, std::vector<Ecriture>& commit) {
  const auto ctx = contexteProduction(store);
  const std::string code(texteChamp(achat, "code"));
  // Points into the context, as do the views id and observations below. Edits go to a separate
  // copy, so these views stay valid while it is rewritten.
  const json::object* lot = ctx->lot(texteChamp(achat, "lotId"));
  if (!lot) throw Refus("Annulation refusée : le lot créé par l’achat " + code + " n’existe plus.");
  const std::string_view id = texteChamp(*lot, "id");
  // Five kinds of record tie a batch to real activity: samplings, feedings, treatments, harvests
  // and sales. They are counted separately because the refusal lists each figure.
  const std::size_t echantillons = ctx->echantillonnagesDuLot(id).size(), rations = ctx->distributionsDuLot(id).size(),
                    soins = ctx->santeDuLot(id).size(), recoltes = ctx->recoltesDuLot(id).size(),
                    ventes = ctx->ventesDuLot(id).size();
  // A single record is enough to refuse. With 2 samplings and 1 feeding the sum is 3, and the
  // message shows 2, 1 and three zeros.
  if (echantillons + rations + soins + recoltes + ventes > 0) {
    auto n = [](std::size_t x) { return std::to_string(x); };
    throw Refus("Annulation refusée : le lot " + std::string(texteChamp(*lot, "code")) + " a déjà " + n(echantillons) +
                " échantillonnage(s), " + n(rations) + " ration(s), " + n(soins) + " soin(s), " + n(recoltes) +
                " récolte(s) et " + n(ventes) + " vente(s).");
  }
  // The batch is kept and marked, not removed, so its code remains taken and its history readable.
  // The copy carries over the fields not overwritten below.
  json::object ferme = *lot;
  ferme["statut"] = "Annulé";
  ferme["dateFin"] = a.date;
  ferme["annulation"] = json::object{{"date", a.date}, {"motif", a.motif}, {"horodatage", a.horodatage}};
  const std::string_view observations = texteChamp(*lot, "observations");
  // The cancellation note is added after existing remarks, with a separator only if there are
  // some.
  ferme["observations"] = std::string(observations) + (observations.empty() ? "" : " · ") + "Annulation : achat " +
                          code + " annulé (" + a.motif + ")";
  ferme["updatedAt"] = a.horodatage;
  commit.push_back(Ecriture::remplacer(std::string(cle("lots")), std::string(id), std::move(ferme)));
}

// Feed or health products go back out of the article they came into, while it still holds them.
void sortirDuStock(Store& store, const json::object& achat, const Annulation& a, std::vector<Ecriture>& commit) {
  const std::string code(texteChamp(achat, "code"));
  const Lignes articles = store.lireTable(cle("stocks"));
  const json::object* article = ficheParId(*articles, texteChamp(achat, "stockId"));
  if (!article) throw Refus("Annulation refusée : l’article entré par l’achat " + code + " n’est plus dans Stocks.");
  const double q = nombreChamp(achat, "quantite");
  // Empty when the article's quantity cannot be read; the test below then refuses, and the message
  // shows "?" for what is left.
  const std::optional<double> reste = stocks::quantiteStockee(*article);
  const std::string unite(texteChamp(*article, "unite"));
  // The comparison is with the article's whole stock, not with this purchase's share. After buying
  // 50 and using 30, the remaining 20 is refused; if another purchase added 40, the 60 present is
  // enough. Exactly 50 passes and leaves 0.
  if (!reste || *reste < q)
    throw Refus("Annulation refusée : le stock " + std::string(texteChamp(*article, "code")) +
                " ne contient plus ce que l’achat " + code + " a fait entrer (" + afficherNombre(q) + " " + unite +
                " entrés, " + (reste ? afficherNombre(*reste) : std::string("?")) + " " + unite + " en stock).");
  // The goods leave through an opposite movement, so the original entry stays in the movement
  // history.
  stocks::mouvementStock(store, commit, *article,
                         {.type = "Sortie", .quantite = q, .motif = "Annulation " + code + " · " + a.motif,
                          .horodatage = a.horodatage});
}

// Undoes the goods first and the expense second, both in the same commit. Either goods step can
// throw, and then no reversing entry is queued. A purchase with neither lotId nor stockId has only
// its expense to reverse.
std::string annulerAchat(Store& store, const json::object& achat, const Annulation& a, std::vector<Ecriture>& commit) {
  const std::string code(texteChamp(achat, "code"));
  if (!texteChamp(achat, "lotId").empty()) annulerLot(store, achat, a, commit);
  else if (!texteChamp(achat, "stockId").empty()) sortirDuStock(store, achat, a, commit);
  const json::object inverse =
      finances::ecritureInverse(store, commit, texteChamp(achat, "financeId"), achat, "l’achat " + code, a);
  return "Achat " + code + " annulé · écriture " + std::string(texteChamp(inverse, "code"));
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "achats";
  r.table = "achats";
  r.prefixe = "ACH";
  // Editing and deletion are both off because a purchase has linked records that would no longer
  // agree with it. The cancellation action registered below is the way to undo one.
  r.modifiable = false;
  r.supprimable = false;
  r.notices = {.cree = "Achat enregistré",
               .introuvableModification = "Achat introuvable.",
               .introuvableSuppression = "Achat introuvable.",
               .echecEcriture = "Enregistrement impossible : aucun achat validé",
               .nonModifiable = "Un achat ne se modifie pas.",
               .nonSupprimable = "Un achat ne se supprime pas."};
  r.tablesLues = {"stocks", "lots", "bassins", "fermes", "finances"};
  r.pagination.tris = {"code"};
  r.controler = controler;
  // Runs on what controler returned and expects its "saisie" member; the two must be changed
  // together.
  r.creationLiee = creationLiee;
  r.noticeEnregistrement = notice;
  // The shared cancellation action receives the wording for a purchase and annulerAchat, which
  // supplies the writes specific to it.
  r.actions.push_back(actionAnnulation(
      "achats", {.introuvable = "Achat introuvable.",
                 .designation = [](const json::object& a) { return "l’achat " + std::string(texteChamp(a, "code")); },
                 .feminin = false,
                 .inverser = annulerAchat}));
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::achats
