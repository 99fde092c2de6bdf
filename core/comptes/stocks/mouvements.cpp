/*
 * Computes and checks changes to stock quantities, and creates articles with their opening
 * movement. Each change is paired with a history record holding the balance before and after, and
 * both go into the caller's commit, which the caller then saves. Checks come before the first
 * addition to the commit, so a refusal leaves it untouched. Several changes to one table are
 * gathered into a single write, and a change to an article already in the commit replaces its
 * pending version.
 */
#include "core/comptes/stocks/mouvements.hpp"

#include <algorithm>
#include <cmath>

#include "core/registre/formulaire.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/refus.hpp"

namespace kemora::stocks {

namespace {

namespace json = boost::json;

bool dans(std::span<const std::string_view> liste, std::string_view v) {
  return std::find(liste.begin(), liste.end(), v) != liste.end();
}

// A damaged table stops the operation before any balance or code is computed from it.
void refuserSiIllisible(Store& store, std::string_view table) {
  if (store.estEndommagee(cle(table))) throw Refus(noticeRegistreIllisible(cle(table)));
}

// One record change in the commit, merged with what the commit already does to that record
// (an article created and moved in the same commit is written once, as it ends).
void ajouterAuCommit(std::vector<Ecriture>& commit, std::string_view table, Modification m) {
  const std::string c(cle(table));
  for (Ecriture& e : commit) {
    // Passes over writes to other tables, writes that carry a whole value, and writes with no
    // modification to join.
    if (e.cle != c || e.valeur || e.modifications.empty()) continue;
    // A creation keeps its Ajouter type and just takes the newer record: an article added with 10
    // and then moved to 7 is still one addition, holding 7. A pending removal is never overwritten
    // this way.
    if (m.type == Modification::Type::Remplacer)
      for (Modification& deja : e.modifications)
        if (deja.type != Modification::Type::Retirer && texteChamp(deja.fiche, "id") == m.id) {
          deja.fiche = std::move(m.fiche);
          return;
        }
    e.modifications.push_back(std::move(m));
    return;
  }
  Ecriture e{c, std::nullopt};
  e.modifications.push_back(std::move(m));
  commit.push_back(std::move(e));
}

// The number an all-digits code reads as (STK-0012 → 12).
unsigned long long numeroCode(std::string_view code) {
  unsigned long long n = 0;
  // Characters other than digits are skipped, so the prefix and dash do not count: the digits 0,
  // 0, 1, 2 give 0, 0, 1 and then 12.
  for (char ch : code)
    if (ch >= '0' && ch <= '9') n = n * 10 + static_cast<unsigned>(ch - '0');
  return n;
}

}  // namespace

// Infinite and NaN values count as no quantity, so callers can compare and add the result without
// testing it again.
std::optional<double> quantiteStockee(const json::object& article) {
  const json::value* v = article.if_contains("quantite");
  if (!v || !v->is_number()) return std::nullopt;
  const double q = v->to_number<double>();
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

// The starting balance comes from the article passed in, not from the store or the commit. A
// caller that moves the same article twice must pass it the second time with its new quantity.
json::object mouvementStock(Store& store, std::vector<Ecriture>& commit, const json::object& article,
                            const Mouvement& m) {
  refuserSiIllisible(store, "stocks");
  refuserSiIllisible(store, "mouvements");
  if (!dans(typesMouvement, m.type)) throw RefusFormulaire("type", std::string(noticeChoixHorsListe));
  const double q = m.quantite;
  // The finite test is needed because NaN is neither below 0 nor equal to 0. Zero is accepted for
  // an "Ajustement" alone, where it means an emptied stock.
  if (!std::isfinite(q) || q < 0 || (q == 0 && m.type != "Ajustement"))
    throw RefusFormulaire("quantite", std::string(noticeQuantiteInvalide));
  const std::optional<double> avant = quantiteStockee(article);
  if (!avant) throw RefusFormulaire("quantite", std::string(noticeMouvementRefuse));
  // With 20 in stock and q = 5, "Entrée" gives 25, "Sortie" gives 15 and "Ajustement" gives 5.
  const double apres = m.type == "Entrée" ? *avant + q : m.type == "Sortie" ? *avant - q : q;
  // Taking 20 out of 20 leaves 0 and passes; taking 25 gives -5 and is refused. The finite test
  // catches an addition that overflows.
  if (!std::isfinite(apres) || apres < 0) throw RefusFormulaire("quantite", std::string(noticeMouvementRefuse));
  const std::string_view motif = sansEspaces(m.motif);
  if (motif.empty()) throw RefusFormulaire("motif", std::string(noticeMotifManquant));

  json::object mouvement{{"id", m.id.empty() ? nouvelIdentifiant() : std::string(m.id)},
                         {"stockId", texteChamp(article, "id")},
                         {"stockCode", texteChamp(article, "code")},
                         {"produit", texteChamp(article, "produit")},
                         {"type", m.type},
                         {"quantite", q},
                         {"avant", *avant},
                         {"apres", apres},
                         {"motif", motif},
                         {"createdAt", m.horodatage.empty() ? store.maintenantIso() : std::string(m.horodatage)}};
  // Works on a copy, so the caller's article still shows the old quantity after the call.
  json::object nouveau = article;
  nouveau["quantite"] = apres;
  ajouterAuCommit(commit, "stocks",
                  {Modification::Type::Remplacer, std::string(texteChamp(article, "id")), std::move(nouveau)});
  // For an "Ajustement", quantite holds the new balance rather than a difference; the change
  // itself is apres minus avant.
  ajouterAuCommit(commit, "mouvements", {Modification::Type::Ajouter, {}, mouvement});
  return mouvement;
}

// An absent quantity or threshold is accepted and becomes 0, while one present as text or null is
// refused. The other fields are copied through unchanged.
json::object controlerArticle(const json::object& champs) {
  json::object a = champs;
  const std::string_view produit = sansEspaces(texteChamp(champs, "produit"));
  const json::value* q = champs.if_contains("quantite");
  const json::value* s = champs.if_contains("seuilAlerte");
  auto nombreValide = [](const json::value* v) {
    return !v || (v->is_number() && std::isfinite(v->to_number<double>()) && v->to_number<double>() >= 0);
  };
  // The three faults share one notice, attached to produit whichever of them failed.
  if (produit.empty() || !nombreValide(q) || !nombreValide(s))
    throw RefusFormulaire("produit", std::string(noticeArticleInvalide));
  if (!dans(categories, texteChamp(champs, "categorie")))
    throw RefusFormulaire("categorie", std::string(noticeChoixHorsListe));
  if (!dans(unites, texteChamp(champs, "unite"))) throw RefusFormulaire("unite", std::string(noticeChoixHorsListe));
  // produit is a view into champs, not into a, so this assignment does not disturb the text it
  // reads.
  a["produit"] = produit;
  a["quantite"] = q ? q->to_number<double>() : 0.0;
  a["seuilAlerte"] = s ? s->to_number<double>() : 0.0;
  return a;
}

// The article must already have its id, code and createdAt, because they are copied into the
// movement.
std::optional<json::object> mouvementInitial(const json::object& article, std::string_view motif) {
  const std::optional<double> q = quantiteStockee(article);
  if (!q || *q <= 0) return std::nullopt;
  return json::object{{"id", nouvelIdentifiant()},
                      {"stockId", texteChamp(article, "id")},
                      {"stockCode", texteChamp(article, "code")},
                      {"produit", texteChamp(article, "produit")},
                      {"type", "Entrée"},
                      {"quantite", *q},
                      {"avant", 0},
                      {"apres", *q},
                      {"motif", sansEspaces(motif)},
                      {"createdAt", texteChamp(article, "createdAt")}};
}

json::object creerArticle(Store& store, std::vector<Ecriture>& commit, const json::object& champs,
                          std::string_view motifInitial, std::string_view horodatage) {
  refuserSiIllisible(store, "stocks");
  refuserSiIllisible(store, "mouvements");
  const json::object controle = controlerArticle(champs);
  // Checked before anything joins the commit; an article that starts at 0 has no opening movement
  // and needs no motif.
  if (quantiteStockee(controle).value_or(0) > 0 && sansEspaces(motifInitial).empty())
    throw RefusFormulaire("motif", std::string(noticeMotifManquant));

  // The next code over the stored articles and those this commit already creates.
  std::string code = prochainCodeChiffres(*store.lireTableEntiere(cle("stocks")), "STK");
  // The stored table does not show articles still waiting in this commit. If the store leads to
  // STK-0008 but the commit already adds STK-0008, the pending list leads to STK-0009, and 9 > 8
  // makes it win. Comparing numbers rather than text keeps the order right when codes differ in
  // length.
  json::array enCours;
  for (const Ecriture& e : commit)
    if (e.cle == cle("stocks"))
      for (const Modification& m : e.modifications)
        if (m.type == Modification::Type::Ajouter) enCours.push_back(m.fiche);
  if (std::string suite = prochainCodeChiffres(enCours, "STK"); numeroCode(suite) > numeroCode(code))
    code = std::move(suite);

  json::object article;
  article["id"] = nouvelIdentifiant();
  article["code"] = code;
  // The id, code and createdAt set here take precedence over any the caller's fields contain.
  for (const auto& [champ, valeur] : controle)
    if (champ != "id" && champ != "code" && champ != "createdAt") article[champ] = valeur;
  article["createdAt"] = horodatage.empty() ? store.maintenantIso() : std::string(horodatage);

  const std::optional<json::object> initial = mouvementInitial(article, motifInitial);
  // The opening balance is already in the article, so the movement is added directly; passing it
  // through mouvementStock would count the quantity twice.
  ajouterAuCommit(commit, "stocks", {Modification::Type::Ajouter, {}, article});
  if (initial) ajouterAuCommit(commit, "mouvements", {Modification::Type::Ajouter, {}, *initial});
  return article;
}

}  // namespace kemora::stocks
