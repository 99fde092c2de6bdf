// The map page's commands: its view, the background packs (their own table beside the records)
// and the pond outlines (a table of the record store).
#include "core/support/carte/carte.hpp"

#include <sodium.h>

#include "core/registre/arguments.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"

namespace kemora::carte {

namespace {

// Key of the pack that cannot be removed and that choixLu falls back on first. Generated keys
// start with "pack:", so none can equal it.
constexpr std::string_view principal = "principal";
// The page's choice of packs (active, laid over), kept beside the packs so that reopening the map
// shows them again; its key is of no pack's form, so no list shows it.
constexpr std::string_view cleChoix = "choix";

// Also guards retirerFond: the row holding the choice shares the table with the packs, and this
// test keeps it from being deleted as one.
bool clePack(std::string_view cle) { return cle == principal || cle.starts_with("pack:"); }

// Keeps the ascending key order of fonds(), so "pack:" keys come before "principal". A failed read
// becomes a Refus, which page turns into a message.
std::vector<Support::Fond> listeFonds(Store& store) {
  auto liste = store.support().fonds();
  if (!liste) throw Refus("Lecture des fonds hors ligne impossible.");
  std::vector<Support::Fond> packs;
  for (auto& f : *liste)
    if (clePack(f.cle)) packs.push_back(std::move(f));
  return packs;
}

// The suffix is added for display only; the stored name stays as it was.
json::array texteListe(const std::vector<Support::Fond>& packs) {
  json::array a;
  for (const auto& f : packs)
    a.push_back(json::object{{"cle", f.cle}, {"nom", f.cle == principal ? f.nom + " (historique protégé)" : f.nom}});
  return a;
}

bool contient(const std::vector<Support::Fond>& packs, std::string_view cle) {
  for (const auto& f : packs)
    if (f.cle == cle) return true;
  return false;
}

// The kept choice, with what no longer exists left out; "principal" (else the first pack) when the
// kept active pack is gone.
json::object choixLu(Store& store, const std::vector<Support::Fond>& packs) {
  std::string actif;
  json::array superposes;
  // A choice that is absent, unreadable or not valid JSON counts as no choice: actif stays empty
  // and the fallback below decides.
  if (auto t = store.support().lireFond(cleChoix); t && *t) {
    boost::system::error_code ec;
    json::value v = analyserJson(**t, ec);
    if (!ec && v.is_object()) {
      actif = std::string(texteChamp(v.get_object(), "actif"));
      // Each kept layer must still exist and differ from the kept active pack, which would
      // otherwise be drawn twice.
      if (const json::value* s = v.get_object().if_contains("superposes"); s && s->is_array())
        for (const json::value& c : s->get_array())
          if (c.is_string() && contient(packs, c.get_string()) && c.get_string() != actif) superposes.push_back(c);
    }
  }
  // If the kept "pack:a" is gone, principal takes its place when listed, else the first pack; with
  // no pack at all the text is empty and the page receives null.
  if (!contient(packs, actif)) actif = contient(packs, principal) ? std::string(principal) : packs.empty() ? "" : packs[0].cle;
  return json::object{{"actif", actif.empty() ? json::value(nullptr) : json::value(actif)}, {"superposes", superposes}};
}

// The key is the time in base 36 plus six random characters. ecrireFond replaces a row whose key
// exists, so two imports in the same millisecond must not share a key.
std::string nouvelleCle(Store& store) {
  static constexpr char base36[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string temps;
  // Digits come out lowest first and are inserted at the front: 1296 gives 0, 0, then 1, so "100".
  // The temps.empty() test makes a time of 0 give "0" and not an empty part.
  for (auto ms = static_cast<std::uint64_t>(store.horloge().maintenantMs()); ms > 0 || temps.empty(); ms /= 36)
    temps.insert(temps.begin(), base36[ms % 36]);
  std::string hasard;
  for (int i = 0; i < 6; ++i) hasard += base36[randombytes_uniform(36)];
  return "pack:" + temps + ":" + hasard;
}

// The drawing of a pack, kept: a pack never changes under its key.
std::shared_ptr<const json::object> dessin(Store& store, const std::string& cle) {
  // Read before garder is asked, so a pack removed since is refused even if its drawing was kept.
  // An empty outer optional is a failed read, an empty inner one an absent key.
  auto texte = store.support().lireFond(cle);
  if (!texte) throw Refus("Sélection impossible.");
  if (!*texte) throw Refus("Pack introuvable.");
  return store.garder<json::object>("carte.fond:" + cle, {}, [&] {
    boost::system::error_code ec;
    json::value v = analyserJson(**texte, ec);
    if (ec || !v.is_object()) throw Refus("Pack introuvable.");
    const json::value* nom = v.get_object().if_contains("name");
    // A missing or non-text name becomes an empty one; the pack can still be drawn.
    json::object d = dessinDuPack(v.get_object(), nom && nom->is_string() ? std::string_view(nom->get_string()) : "");
    d["cle"] = cle;
    d["nom"] = nom && nom->is_string() ? nom->get_string() : json::string();
    return d;
  });
}

// The larger of the received bytes and the size given by the page, so that number can raise the
// result but never lower it: 5 bytes with taille 20 count as 20, with taille -1 or no number as 5.
std::size_t tailleAnnoncee(const json::object& args, std::string_view contenu) {
  const json::value* t = args.if_contains("taille");
  const double annoncee = t && t->is_number() ? t->to_number<double>() : 0;
  return std::max(contenu.size(), annoncee > 0 ? static_cast<std::size_t>(annoncee) : 0);
}

// A failure on the packs does not take the page down: the view is built first, and a Refus from
// the packs only empties their lists and fills erreurFonds. A failure in vue itself still goes to
// the caller.
json::value page(Noyau& noyau, const json::object& args) {
  json::object v = vue(noyau.store, args);
  try {
    const auto packs = listeFonds(noyau.store);
    v["fonds"] = texteListe(packs);
    v["choix"] = choixLu(noyau.store, packs);
    v["erreurFonds"] = "";
  } catch (const Refus& r) {
    v["fonds"] = json::array{};
    v["choix"] = json::object{{"actif", nullptr}, {"superposes", json::array{}}};
    v["erreurFonds"] = r.what();
  }
  // The same limits the two import commands check.
  v["limites"] = json::object{{"fond", tailleMaxFond}, {"contour", tailleMaxContour}};
  return v;
}

// A pack to show as the active one, or to lay over it (calque): the same reading, its own failure.
json::value fond(Noyau& noyau, const json::object& args) {
  const std::string cle(texteArgument(args, "cle"));
  const json::value* c = args.if_contains("calque");
  const bool calque = c && c->is_bool() && c->get_bool();
  try {
    // The list check keeps the key of the saved choice from being opened as a pack. principal
    // skips it, since dessin refuses it by itself when it is absent.
    if (cle != principal && !contient(listeFonds(noyau.store), cle)) throw Refus("Pack introuvable.");
    return *dessin(noyau.store, cle);
  } catch (const Refus& r) {
    // Goes by the exact message: "Pack introuvable." passes through unchanged, and other refusals
    // are reworded for a pack or a layer. The text must stay identical in dessin and here.
    if (std::string_view(r.what()) == "Pack introuvable.") throw;
    throw Refus(calque ? "Calque indisponible." : "Sélection impossible.");
  }
}

// actif is stored as received, while unknown layers are dropped before the write.
json::value choisir(Noyau& noyau, const json::object& args) {
  const auto packs = listeFonds(noyau.store);
  json::object choix{{"actif", texteArgument(args, "actif")}, {"superposes", json::array{}}};
  if (const json::value* s = args.if_contains("superposes"); s && s->is_array())
    for (const json::value& c : s->get_array())
      if (c.is_string() && contient(packs, c.get_string())) choix["superposes"].get_array().push_back(c);
  // Only a convenience for the next opening: a refused write changes nothing shown.
  noyau.store.support().ecrireFond(cleChoix, "", texteJson(choix));
  // Read back and not echoed: an unknown actif comes out as the fallback, and after a refused
  // write the page gets the choice that is really stored.
  return choixLu(noyau.store, packs);
}

json::value importerFond(Noyau& noyau, const json::object& args) {
  const std::string_view contenu = texteArgument(args, "contenu");
  // Checked before parsing, so an oversized text costs no JSON work.
  if (tailleAnnoncee(args, contenu) > tailleMaxFond)
    throw Refus("Fichier trop volumineux (12 Mo maximum). Utiliser un GeoJSON simplifié.");
  ResultatFond r = lireFond(contenu);
  if (!r.objets) throw Refus(r.erreur);
  const std::string nom(Saisie(args).texte("nom", Espaces::Retires).get_string());
  const std::string cle = nouvelleCle(noyau.store);
  // The name is stored twice: in its own column, which lists read without loading the pack's text,
  // and inside the text, where dessin finds it.
  const json::object pack{{"name", nom}, {"features", std::move(*r.objets)}};
  if (!noyau.store.support().ecrireFond(cle, nom, texteJson(pack))) throw Refus("Import impossible.");
  const auto packs = listeFonds(noyau.store);
  return json::object{{"cle", cle}, {"fonds", texteListe(packs)}};
}

json::value retirerFond(Noyau& noyau, const json::object& args) {
  const std::string cle(texteArgument(args, "cle"));
  if (cle == principal) throw Refus("Le fond historique est protégé. Importez un nouveau pack pour changer de fond.");
  // principal has to be refused earlier because clePack accepts it. Removing a pack that is
  // already gone succeeds.
  if (!clePack(cle) || !noyau.store.support().supprimerFond(cle)) throw Refus("Retrait du pack impossible.");
  // The saved choice is not rewritten: if it named the removed pack, choixLu finds it missing and
  // answers the fallback.
  const auto packs = listeFonds(noyau.store);
  return json::object{{"fonds", texteListe(packs)}, {"choix", choixLu(noyau.store, packs)}};
}

json::value importerContour(Noyau& noyau, const json::object& args) {
  const std::string_view contenu = texteArgument(args, "contenu");
  if (tailleAnnoncee(args, contenu) > tailleMaxContour) throw Refus("Fichier trop volumineux.");
  Store& store = noyau.store;
  ResultatContour r = lireContour(contenu, *store.lireTable(cle("bassins")));
  if (!r.contour) throw Refus(r.erreur);
  // Copied because the contour is moved into the list below, while the code is still needed for
  // the answer.
  const std::string code(r.contour->at("code").get_string());
  // The table is rebuilt without the outline of the same code, then the new one is appended, so a
  // pond has one outline: importing B into A, B, C gives A, C, B. Entries that are not objects are
  // kept.
  json::array liste;
  for (const json::value& v : *store.lireTableEntiere(cle("contoursSig")))
    if (const auto* o = v.if_object(); !o || texteChamp(*o, "code") != code) liste.push_back(v);
  liste.push_back(std::move(*r.contour));
  store.enregistrer({Ecriture{std::string(cle("contoursSig")), std::move(liste)}}, "Import impossible.");
  // Built after the write, so the view includes the new outline.
  json::object v = vue(store, {});
  v["code"] = code;
  return v;
}

// An unknown code is no error: the same list is written again and the view returned.
json::value retirerContour(Noyau& noyau, const json::object& args) {
  const std::string_view code = texteArgument(args, "code");
  Store& store = noyau.store;
  json::array liste;
  for (const json::value& v : *store.lireTableEntiere(cle("contoursSig")))
    if (const auto* o = v.if_object(); !o || texteChamp(*o, "code") != code) liste.push_back(v);
  store.enregistrer({Ecriture{std::string(cle("contoursSig")), std::move(liste)}},
                    "Retrait du contour impossible : rien n’a été modifié.");
  return vue(store, {});
}

}  // namespace

// The handlers are private to this namespace block, so one that is not registered here cannot be
// called by the page.
void enregistrerCommandes(Registre& registre) {
  registre.ajouter("carte.page", page);
  registre.ajouter("carte.fond", fond);
  registre.ajouter("carte.choisir", choisir);
  registre.ajouter("carte.importerFond", importerFond);
  registre.ajouter("carte.retirerFond", retirerFond);
  registre.ajouter("carte.importerContour", importerContour);
  registre.ajouter("carte.retirerContour", retirerContour);
}

}  // namespace kemora::carte
