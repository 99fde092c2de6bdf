// The advisor's production items: every alert of the engine with the advice of its domain,
// hatching rate, mean recent growth, mean conversion index and cumulative losses, each from the
// production figures every other page shows.
#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/conseiller/conseiller.hpp"
#include "core/production/figures/figures.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"

namespace kemora::conseiller {

namespace {

// Thresholds in one place.
constexpr std::size_t pontesMinimum = 3;
// Reached exactly, this rate raises nothing; only a lower one does.
constexpr double eclosionMinimale = 50;  // %
// Applies to the batches that have a recent growth figure, not to the batches in progress as a
// whole.
constexpr std::size_t lotsCroissanceMinimum = 2;
// The average must be strictly above this to turn the item into an Attention.
constexpr double indiceEleve = 2.2;
// Held as a fraction and compared as one; it is multiplied by 100 only for display.
constexpr double pertesMaximales = 0.2;  // share of the fish stocked

// Formats with one decimal and adds no unit, so it also serves the growth and conversion figures;
// the caller writes the unit.
std::string pourCent(double x) { return afficherNombre(x, 1); }

// Pools eggs and larvae before dividing, so large spawnings weigh more. With 400 larvae from 1000
// eggs, 900 from 3000 and 500 from 1000, the rate is 1800 / 5000 = 36 %, where the plain mean of
// the three rates would be 40 %.
void eclosion(Store& store, std::vector<Conseil>& liste) {
  double oeufs = 0, larves = 0;
  std::size_t n = 0;
  for (const auto& v : *store.lireTable(cle("reproduction"))) {
    const json::object& p = v.get_object();
    const double nb = nombreChamp(p, "nbOeufs");
    // A pending spawning has no final larvae count and would lower the rate. Requiring eggs also
    // keeps the divisor above zero.
    if (memeStatut(texteChamp(p, "issue"), "En attente") || !(nb > 0)) continue;
    ++n;
    oeufs += nb;
    larves += nombreChamp(p, "nbLarves");
  }
  if (n < pontesMinimum) return;
  const double taux = larves / oeufs * 100;
  if (taux >= eclosionMinimale) return;
  liste.push_back({"eclosion", "Attention", "Écloserie", "Taux d’éclosion observé : " + pourCent(taux) + " %",
                   "Calcul sur " + std::to_string(n) + " ponte(s) dont le nombre d’œufs est renseigné.",
                   "Vérifier la qualité des géniteurs (âge, alimentation, repos entre deux pontes), la dose d’hormone, la "
                   "température et l’oxygénation de l’incubation."});
}

// One pass feeds three figures that cover different batches: growth takes those in progress,
// conversion those with a computable index, and losses every batch not cancelled. Hence the
// separate counters.
void lots(const ContexteProduction& ctx, std::vector<Conseil>& liste) {
  double gmq = 0, ic = 0, empoissonnes = 0, morts = 0;
  std::size_t nGmq = 0, nIc = 0;
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    if (estAnnulee(lot)) continue;  // cancelled with its purchase: never held fish
    const EtatLot etat = etatDuLot(ctx, lot);
    // Finished batches are left out because the figure describes current growth. The sum and its
    // counter move together, only when a value exists.
    if (memeStatut(texteChamp(lot, "statut"), "En cours"))
      if (const auto g = croissanceDuLot(ctx, lot).gmqRecent) gmq += *g, ++nGmq;
    // Not limited to batches in progress: a finished one still informs the average.
    if (const auto i = indiceDeConversion(ctx, lot, etat)) ic += *i, ++nIc;
    empoissonnes += nombreChamp(lot, "nombreInitial");
    morts += etat.morts;
  }
  if (nGmq >= lotsCroissanceMinimum)
    liste.push_back({"gmq", "Information", "Croissance",
                     "Croissance moyenne récente : " + pourCent(gmq / static_cast<double>(nGmq)) + " g/j",
                     "Moyenne calculée sur " + std::to_string(nGmq) + " lot(s) en cours ayant au moins un échantillonnage.",
                     "Repère indicatif : un tilapia bien nourri à 28 °C gagne 1,5 à 3 g/j en grossissement ; une croissance "
                     "plus faible appelle un contrôle de la ration et de l’eau."});
  if (nIc > 0) {
    // Each batch weighs the same whatever its size: indices of 1.8 and 2.8 average 2.3, above the
    // threshold. The item is shown either way; only its priority and advice change.
    const double moyen = ic / static_cast<double>(nIc);
    const bool eleve = moyen > indiceEleve;
    liste.push_back({"ic", eleve ? "Attention" : "Information", "Alimentation",
                     "Indice de conversion moyen : " + pourCent(moyen),
                     std::to_string(nIc) + " lot(s) avec aliment distribué en kg et gain de biomasse mesuré.",
                     eleve ? "Un indice élevé signale du gaspillage d’aliment : ajuster la ration à la biomasse réelle, "
                             "vérifier que les granulés sont consommés et contrôler l’oxygène."
                           : "Continuer à peser l’aliment distribué et à échantillonner régulièrement pour suivre "
                             "l’efficacité alimentaire."});
  }
  // Deaths as the batch figures count them: realised records of a batch.
  if (empoissonnes > 0 && morts / empoissonnes > pertesMaximales)
    liste.push_back({"survie", "Attention", "Santé",
                     "Pertes cumulées : " + pourCent(morts / empoissonnes * 100) + " % des poissons empoissonnés",
                     afficherNombre(morts) + " mort(s) enregistrée(s) pour " + afficherNombre(empoissonnes) +
                         " poisson(s) empoissonné(s).",
                     "Vérifier la qualité des alevins à l’achat, l’acclimatation, la densité et la qualité de l’eau ; protéger "
                     "les bassins des prédateurs."});
}

}  // namespace

// Lists the engine's alerts first, then hatching, then the batch figures; calculerConseils keeps
// this order among items of equal priority. The "alerte-" prefix keeps alert ids apart from the
// fixed ids used here.
std::vector<Conseil> conseilsProduction(Store& store) {
  std::vector<Conseil> liste;
  for (const Alerte& a : *alertesDuJour(store))
    liste.push_back({"alerte-" + a.id, a.priorite, a.domaine, a.titre, a.detail, std::string(recommandationParDomaine(a.domaine))});
  eclosion(store, liste);
  lots(*contexteProduction(store), liste);
  return liste;
}

}  // namespace kemora::conseiller
