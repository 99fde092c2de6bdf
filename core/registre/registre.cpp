/*
 * Runs named commands one at a time and turns a Refus or a standard exception into a failed
 * answer. premierePartie looks up the command, reads its arguments, refreshes the store, runs the
 * preliminary work and then the handler, under unSeul_. A deferred command gives back slow work
 * instead of a result; dernierePartie runs it without the lock, then takes the lock again for the
 * last step. executer does both on the caller's thread, while executerEnFond moves the second to a
 * detached thread that arreter waits for.
 */
#include "core/registre/registre.hpp"

#include <stdexcept>
#include <thread>

#include "core/registre/prealables.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"

namespace kemora {

namespace {
std::map<std::string, std::function<void(Noyau&)>, std::less<>>& prealables() {
  static std::map<std::string, std::function<void(Noyau&)>, std::less<>> liste;
  return liste;
}
}  // namespace

void avantChaqueCommande(std::string nom, std::function<void(Noyau&)> travail) {
  prealables().insert_or_assign(std::move(nom), std::move(travail));
}

void executerPrealables(Noyau& noyau) {
  for (const auto& [nom, travail] : prealables()) travail(noyau);
}

void Registre::ajouter(std::string nom, Commande commande) {
  if (commandes_.contains(nom)) throw std::logic_error("Commande enregistrée deux fois : " + nom);
  commandes_.emplace(std::move(nom), Entree{std::move(commande), {}});
}

void Registre::ajouterDifferee(std::string nom, CommandeDifferee commande) {
  if (commandes_.contains(nom)) throw std::logic_error("Commande enregistrée deux fois : " + nom);
  commandes_.emplace(std::move(nom), Entree{{}, std::move(commande)});
}

Registre::~Registre() { arreter(); }

std::vector<std::string> Registre::noms() const {
  std::vector<std::string> liste;
  for (const auto& [nom, commande] : commandes_) liste.push_back(nom);
  return liste;
}

bool Registre::connait(std::string_view nom) const { return commandes_.find(nom) != commandes_.end(); }

Reponse Registre::premierePartie(Noyau& noyau, std::string_view nom, std::string_view argumentsJson,
                                 TravailDiffere* travail) {
  // Held until the handler returns, so a handler must not run another command of the same
  // registry: this mutex cannot be taken twice by one thread.
  std::lock_guard verrou(unSeul_);
  auto it = commandes_.find(nom);
  if (it == commandes_.end()) return {false, "Commande inconnue : " + std::string(nom)};
  json::object arguments;
  if (!argumentsJson.empty()) {
    boost::system::error_code ec;
    json::value v = analyserJson(argumentsJson, ec);
    if (ec || !(v.is_object() || v.is_null()))
      return {false, "Requête illisible : les arguments doivent être un objet JSON."};
    if (v.is_object()) arguments = std::move(v.get_object());
  }
  try {
    noyau.store.rafraichir();
    executerPrealables(noyau);
    if (it->second.differee) {
      *travail = it->second.differee(noyau, arguments);
      return {true, {}};
    }
    return {true, texteJson(it->second.commande(noyau, arguments))};
  } catch (const Refus& r) {
    return {false, r.what()};
  } catch (const std::exception& e) {
    return {false, std::string("Erreur inattendue : ") + e.what()};
  }
}

Reponse Registre::dernierePartie(Noyau& noyau, const TravailDiffere& travail) {
  try {
    // Other commands may run during this slow work, which is why the store is refreshed and the
    // preliminary work repeated before the last step.
    Finition finition = travail(abandon_);
    std::lock_guard verrou(unSeul_);
    noyau.store.rafraichir();
    executerPrealables(noyau);
    return {true, texteJson(finition(noyau))};
  } catch (const Refus& r) {
    return {false, r.what()};
  } catch (const std::exception& e) {
    return {false, std::string("Erreur inattendue : ") + e.what()};
  }
}

Reponse Registre::executer(Noyau& noyau, std::string_view nom, std::string_view argumentsJson) {
  TravailDiffere travail;
  Reponse r = premierePartie(noyau, nom, argumentsJson, &travail);
  // An ordinary command leaves travail empty, which is how its finished answer is told from a
  // deferred one.
  if (!r.ok || !travail) return r;
  return dernierePartie(noyau, travail);
}

void Registre::executerEnFond(Noyau& noyau, std::string_view nom, std::string_view argumentsJson,
                              std::function<void(Reponse)> fin) {
  TravailDiffere travail;
  Reponse r = premierePartie(noyau, nom, argumentsJson, &travail);
  if (!r.ok || !travail) return fin(std::move(r));
  {
    // arreter sets abandon_ before it takes this lock, so a new task is either counted before the
    // wait or refused here.
    std::lock_guard verrou(fond_);
    if (abandon_) return fin({false, "Requête interrompue."});
    ++enFond_;
  }
  std::thread([this, &noyau, travail = std::move(travail), fin = std::move(fin)] {
    // fin runs before the count drops, so arreter also waits for it; fin must not call arreter,
    // which would wait for itself.
    fin(dernierePartie(noyau, travail));
    std::lock_guard verrou(fond_);
    --enFond_;
    finFond_.notify_all();
  }).detach();
}

void Registre::arreter() {
  abandon_ = true;
  std::unique_lock verrou(fond_);
  finFond_.wait(verrou, [this] { return enFond_ == 0; });
}

}  // namespace kemora
