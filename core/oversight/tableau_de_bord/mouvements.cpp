// "Mouvements des lots": the five latest stockings, harvests and deaths, each one button to the batches.
#include <algorithm>
#include <vector>

#include "core/oversight/tableau_de_bord/tableau_de_bord.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"
#include "core/store/textes.hpp"

namespace kemora::tableau {

namespace {

// Borrows instead of copying: date views text inside the record and fiche points at it, so an
// event is valid only while the tables behind ctx are held.
struct Evenement {
  std::string_view date;
  std::size_t rang;  // batches, then harvests, then health records, each in table order
  const json::object* fiche;
  int source;  // 0 stocking, 1 harvest, 2 death
};

// Empty when the batch is not found, which leaves the event's text ending at its separator instead
// of failing the whole panel.
std::string codeDuLot(const ContexteProduction& ctx, const json::object& fiche) {
  const json::object* lot = ctx.lot(texteChamp(fiche, "lotId"));
  return lot ? std::string(texteChamp(*lot, "code")) : std::string();
}

json::object versJson(const ContexteProduction& ctx, const Evenement& e) {
  const json::object& f = *e.fiche;
  std::string icone, texte, detail;
  if (e.source == 0) {
    icone = texteChamp(f, "origine") == "Écloserie interne" ? "🥚" : "🐟";
    texte = "Empoissonnement · " + std::string(texteChamp(f, "code"));
    const json::object* bassin = ctx.bassin(texteChamp(f, "bassinId"));
    detail = afficherNombre(nombreChamp(f, "nombreInitial"), 0) + " " + minusculesFr(texteChamp(f, "espece")) + " · " +
             (bassin ? std::string(texteChamp(*bassin, "nom")) : std::string("bassin"));
  } else if (e.source == 1) {
    icone = "🎣";
    const std::string_view type = texteChamp(f, "typePeche");
    texte = (type.empty() ? std::string("Récolte") : std::string(type)) + " · " + codeDuLot(ctx, f);
    detail = afficherNombre(nombreChamp(f, "quantite")) + " " + std::string(texteChamp(f, "unite")) + " de " +
             minusculesFr(texteChamp(f, "produit"));
  } else {
    icone = "✝";
    texte = "Mortalité · " + codeDuLot(ctx, f);
    detail = afficherNombre(nombreChamp(f, "nbMorts"), 0) + " poisson(s)";
    if (const std::string_view motif = texteChamp(f, "motif"); !motif.empty()) detail += " · " + std::string(motif);
  }
  // The date goes out twice: formatted at the head of the detail, and as stored under "date".
  return json::object{{"icone", icone},
                      {"texte", texte},
                      {"detail", afficherDate(e.date) + " · " + detail},
                      {"date", e.date}};
}

}  // namespace

json::array mouvementsDesLots(const ContexteProduction& ctx) {
  std::vector<Evenement> tous;
  // One counter runs through the three loops and moves only when an event is kept, so a rank is
  // also the event's position in tous before sorting.
  std::size_t rang = 0;
  for (const auto& v : ctx.lots())
    if (!estAnnulee(v.get_object()))  // a batch cancelled with its purchase was never stocked
      tous.push_back({texteChamp(v.get_object(), "dateEmpoissonnement"), rang++, &v.get_object(), 0});
  for (const auto& v : *ctx.tables().production)
    if (const auto* r = v.if_object(); r && !texteChamp(*r, "lotId").empty())
      tous.push_back({texteChamp(*r, "dateProduction"), rang++, r, 1});
  for (const auto& v : *ctx.tables().sante) {
    const json::object& s = v.get_object();
    // Both tests are needed: a realised record with 0 deaths is no loss to show, and deaths on a
    // record in another status are not counted.
    if (memeStatut(texteChamp(s, "statut"), "Réalisé") && nombreChamp(s, "nbMorts") > 0)
      tous.push_back({texteChamp(s, "date"), rang++, &s, 2});
  }
  // Newest date first; equal dates keep the sources' order (the rank): five kept, never a full sort.
  const auto avant = [](const Evenement& a, const Evenement& b) { return a.date != b.date ? a.date > b.date : a.rang < b.rang; };
  // With three events n is 3; with none it is 0, and the sort and the loop below do nothing.
  const std::size_t n = std::min<std::size_t>(5, tous.size());
  // partial_sort is not stable, so the rank has to settle ties: two events of 2024-05-02 with
  // ranks 4 and 1 come out as 1, then 4. Dates compare as text, so an empty one goes last.
  std::partial_sort(tous.begin(), tous.begin() + static_cast<std::ptrdiff_t>(n), tous.end(), avant);
  json::array r;
  for (std::size_t i = 0; i < n; ++i) r.push_back(versJson(ctx, tous[i]));
  return r;
}

}  // namespace kemora::tableau
