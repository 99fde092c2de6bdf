#include "core/store/store.hpp"

#include <algorithm>

#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"

namespace kemora {

namespace {
const Lignes& listeVide() {
  static const Lignes vide = std::make_shared<const json::array>();
  return vide;
}

bool formeAttendue(std::string_view cle, const json::value& v) {
  const CleTable* t = tableParCle(cle);
  if (!t) return true;
  return t->forme == Forme::Liste ? v.is_array() : v.is_object();
}

// An array kept whole when every element passes, else a filtered copy.
template <class Garde>
Lignes filtrer(const std::shared_ptr<const json::value>& valeur, Garde garde) {
  const json::array& tout = valeur->get_array();
  if (std::all_of(tout.begin(), tout.end(), garde)) return Lignes(valeur, &tout);
  auto copie = std::make_shared<json::array>();
  for (const auto& e : tout)
    if (garde(e)) copie->push_back(e);
  return copie;
}
}  // namespace

Store::Store(std::unique_ptr<Support> support, const Horloge& horloge)
    : support_(std::move(support)), horloge_(horloge) {
  version_ = support_->version();
}

Ecriture Ecriture::ajouter(std::string cle, json::object fiche) {
  return {std::move(cle), std::nullopt, {Modification{Modification::Type::Ajouter, {}, std::move(fiche)}}};
}
Ecriture Ecriture::remplacer(std::string cle, std::string id, json::object fiche) {
  return {std::move(cle), std::nullopt, {Modification{Modification::Type::Remplacer, std::move(id), std::move(fiche)}}};
}
Ecriture Ecriture::retirer(std::string cle, std::string id) {
  return {std::move(cle), std::nullopt, {Modification{Modification::Type::Retirer, std::move(id), {}}}};
}

void Store::rafraichir() {
  const std::int64_t v = support_->version();
  if (v != version_) {
    toutChange();
    version_ = v;
  }
}

void Store::toutChange() {
  cache_.clear();
  epoque_ = ++sequence_;
}

std::uint64_t Store::compteur(std::string_view cle) {
  auto it = changements_.find(cle);
  return it == changements_.end() ? epoque_ : std::max(it->second, epoque_);
}

Store::Entree& Store::entree(std::string_view cle) {
  auto it = cache_.find(cle);
  if (it != cache_.end()) return it->second;
  Entree e;
  if (auto texte = support_->lire(cle); texte && !texte->empty()) {
    e.present = true;
    boost::system::error_code ec;
    json::value v = analyserJson(*texte, ec);
    if (ec)
      e.lisible = false;
    else
      e.valeur = std::make_shared<const json::value>(std::move(v));
  }
  return cache_.emplace(std::string(cle), std::move(e)).first->second;
}

Lignes Store::lireTable(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.valeur || !e.valeur->is_array()) return listeVide();
  if (!e.souple)
    e.souple = filtrer(e.valeur, [](const json::value& v) {
      if (!v.is_object()) return false;
      const auto* id = v.get_object().if_contains("id");
      return id && id->is_string();
    });
  return e.souple;
}

TableControlee Store::lireTableControlee(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.present) return {listeVide(), false};
  if (!e.valeur || !e.valeur->is_array()) return {listeVide(), true};
  if (!e.controlee) e.controlee = filtrer(e.valeur, [](const json::value& v) { return v.is_object(); });
  return {e.controlee, false};
}

Lignes Store::lireTableEntiere(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.valeur || !e.valeur->is_array()) return listeVide();
  if (!e.entiere) e.entiere = Lignes(e.valeur, &e.valeur->get_array());
  return e.entiere;
}

json::object Store::lireObjet(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.valeur || !e.valeur->is_object()) return {};
  return e.valeur->get_object();
}

std::optional<std::string> Store::lireTexte(std::string_view cle) { return support_->lire(cle); }

bool Store::estEndommagee(std::string_view cle) {
  Entree& e = entree(cle);
  return e.present && (!e.valeur || !formeAttendue(cle, *e.valeur));
}

bool Store::ecrireTable(std::string_view cle, json::value valeur) {
  std::vector<Ecriture> liste;
  liste.push_back({std::string(cle), std::move(valeur)});
  return validerEcritures(std::move(liste)).ok;
}

Validation Store::validerEcritures(std::vector<Ecriture> ecritures) {
  for (const auto& e : ecritures) {
    if (estEndommagee(e.cle)) return {false, noticeRegistreIllisible(e.cle)};
  }
  // Record changes become the table's new value here; the store writes whole texts for now.
  for (std::size_t k = 0; k < ecritures.size(); ++k) {
    Ecriture& e = ecritures[k];
    if (e.modifications.empty()) continue;
    // Several changes of one table in a commit build on each other.
    const json::value* precedente = nullptr;
    for (std::size_t j = 0; j < k; ++j)
      if (ecritures[j].cle == e.cle && ecritures[j].valeur) precedente = &*ecritures[j].valeur;
    json::array table = precedente && precedente->is_array() ? precedente->get_array() : *lireTableEntiere(e.cle);
    for (auto& m : e.modifications) {
      if (m.type == Modification::Type::Ajouter) {
        table.insert(table.begin(), json::value(std::move(m.fiche)));
        continue;
      }
      auto it = std::find_if(table.begin(), table.end(), [&](const json::value& v) {
        const json::object* o = v.if_object();
        const json::value* id = o ? o->if_contains("id") : nullptr;
        return id && id->is_string() && id->get_string() == m.id;
      });
      if (it == table.end()) return {};
      if (m.type == Modification::Type::Remplacer)
        *it = json::value(std::move(m.fiche));
      else
        table.erase(it);
    }
    e.valeur = json::value(std::move(table));
    e.modifications.clear();
  }
  std::vector<std::string> textes;
  textes.reserve(ecritures.size());
  for (const auto& e : ecritures) textes.push_back(e.valeur ? texteJson(*e.valeur) : std::string());

  if (!support_->commencer()) return {};
  for (std::size_t i = 0; i < ecritures.size(); ++i) {
    const bool fait = ecritures[i].valeur ? support_->ecrire(ecritures[i].cle, textes[i])
                                          : support_->supprimer(ecritures[i].cle);
    if (!fait) {
      support_->annuler();
      for (const auto& e : ecritures) cache_.erase(e.cle);
      return {};
    }
  }
  if (!support_->valider()) {
    support_->annuler();
    for (const auto& e : ecritures) cache_.erase(e.cle);
    return {};
  }
  for (auto& e : ecritures) {
    changements_.insert_or_assign(e.cle, ++sequence_);
    Entree neuve;
    neuve.present = e.valeur.has_value();
    if (e.valeur) neuve.valeur = std::make_shared<const json::value>(std::move(*e.valeur));
    cache_.insert_or_assign(e.cle, std::move(neuve));
  }
  return {true, {}};
}

void Store::enregistrer(std::vector<Ecriture> ecritures, std::string_view noticeRefus) {
  Validation v = validerEcritures(std::move(ecritures));
  if (!v.ok) throw Refus(v.motif.empty() ? std::string(noticeRefus) : v.motif);
}

bool Store::ecrireTextes(const std::vector<std::pair<std::string, std::optional<std::string>>>& textes) {
  // Restore and raw settings writes: whatever was derived from any table is rebuilt.
  toutChange();
  if (!support_->commencer()) return false;
  for (const auto& [c, t] : textes) {
    if (!(t ? support_->ecrire(c, *t) : support_->supprimer(c))) {
      support_->annuler();
      return false;
    }
  }
  if (!support_->valider()) {
    support_->annuler();
    return false;
  }
  return true;
}

std::vector<std::string> Store::clesSauvegardees() {
  std::vector<std::string> cles = support_->cles();
  std::erase_if(cles, [](const std::string& c) { return estCleDeSuivi(c); });
  std::sort(cles.begin(), cles.end());
  return cles;
}

std::string Store::maintenantIso() const { return texteIso(horloge_.maintenantMs()); }

}  // namespace kemora
