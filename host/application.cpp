/*
 * Turns the command line into options, finds and creates the data folder, and assembles the store,
 * the command registry and the Noyau that commands run on. A command first goes through
 * demonstration(), which answers the three demonstration commands itself; the rest run on
 * whichever Noyau actif() returns. The mutex guards the switch between the user's records and the
 * demonstration's, so a switch and a lookup cannot overlap.
 */
#include "host/application.hpp"

#include <cstdlib>
#include <stdexcept>

#include <boost/json.hpp>

#include "core/oversight/alertes/regles.hpp"
#include "core/store/support.hpp"
#include "host/erreur_systeme.hpp"

namespace kemora {

Options lireOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the next argument: for --port 8080 at index 0 it returns args[1] and leaves i at 1,
    // so the loop goes on at index 2. The next argument is taken as the value even if it looks
    // like an option.
    auto valeur = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument("l’option " + a + " attend une valeur");
      return args[++i];
    };
    if (a == "--serve") {
      o.serve = true;
    } else if (a == "--port") {
      const std::string& v = valeur();
      char* fin = nullptr;
      long p = std::strtol(v.c_str(), &fin, 10);
      // strtol stops at the first character it cannot use, so *fin rejects 80x; the empty text
      // needs its own test because fin then points at its final zero. Numbers too large for long
      // are clamped and fail the range test.
      if (v.empty() || *fin || p < 0 || p > 65535) throw std::invalid_argument("port invalide : " + v);
      o.port = static_cast<int>(p);
    } else if (a == "--data-dir") {
      o.dossierDonnees = valeur();
    } else if (a == "--now") {
      const std::string& v = valeur();
      o.maintenant = lireInstantIso(v);
      if (!o.maintenant) throw std::invalid_argument("instant invalide pour --now : " + v);
    } else if (a == "--service-meteo") {
      const std::string& v = valeur();
      if (!adresseServiceAcceptee(v)) throw std::invalid_argument("adresse de service météo refusée : " + v);
      o.serviceMeteo = v;
    } else {
      throw std::invalid_argument("option inconnue : " + a);
    }
  }
  return o;
}

std::filesystem::path dossierDonnees(const Options& o) {
  if (o.dossierDonnees) return *o.dossierDonnees;
  // A variable set to an empty text counts as unset, here and below.
  if (const char* d = std::getenv("KEMORA_DATA_DIR"); d && *d) return d;
#ifdef _WIN32
  if (const char* d = std::getenv("APPDATA"); d && *d) return std::filesystem::path(d) / "KEMORA Rorurovudodo";
#else
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) return std::filesystem::path(d) / "kemora-rorurovudodo";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / "kemora-rorurovudodo";
#endif
  throw std::runtime_error("aucun dossier de données utilisable (HOME n’est pas défini)");
}

namespace {
std::filesystem::path preparer(const std::filesystem::path& dossier) {
  std::error_code ec;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(dossier, ec);
  if (ec) throw std::runtime_error("impossible de créer le dossier de données " + dossier.string() + " : " + texteErreurSysteme(ec));
  return dossier;
}
}  // namespace

// Members are initialised in the order the class declares them: the store needs the created folder
// and the clock, and noyau_ needs the store and fichiers_.
Application::Application(const Options& options, bool hoteDisponible)
    : dossier_(preparer(dossierDonnees(options))),
      horloge_(options.maintenant),
      store_(std::make_unique<SupportSqlite>(dossier_ / "kemora.sqlite"), horloge_),
      noyau_{store_, hoteDisponible, hoteDisponible ? &fichiers_ : nullptr} {
  if (options.serviceMeteo) noyau_.reseau.adresseMeteo = noyau_.reseau.adresseGeocodage = *options.serviceMeteo;
  if (hoteDisponible) noyau_.rapports = &fichiers_;
  noyau_.reception = dossier_ / "sauvegarde-recue.json";
  if (!hoteDisponible) noyau_.telechargements = dossierTelechargements(dossier_);
  enregistrerCommandes(registre_);
  // Only the window has the user's folders; in a browser the interface downloads instead, and a
  // page served over HTTP must never write into them or start programs.
  if (hoteDisponible) fichiers_.enregistrer(registre_);
}

Noyau& Application::actif() {
  // The lock covers only the choice. The reference stays usable after a later switch because
  // neither Noyau is destroyed before the Application.
  std::lock_guard verrou(mutexDemonstration_);
  return enDemonstration_ ? *noyauDemonstration_ : noyau_;
}

std::optional<Reponse> Application::demonstration(std::string_view commande) {
  // Other commands leave before this function takes the lock; the empty result sends them on to
  // the registry.
  if (commande != "open_demonstration" && commande != "close_demonstration" && commande != "demonstration_state")
    return std::nullopt;
  std::lock_guard verrou(mutexDemonstration_);
  if (commande == "demonstration_state") {
    // Offered while the user has recorded nothing yet.
    const bool offre = !enDemonstration_ && !alertes::storeNonVide(store_);
    return Reponse{true, json::serialize(json::object{{"demonstration", enDemonstration_}, {"offre", offre}})};
  }
  if (commande == "open_demonstration" && !demonstration_) {
    try {
      // If this throws, demonstration_ stays null and the user's records stay active, so a later
      // open tries again.
      demonstration_ = std::make_unique<Demonstration>(horloge_);
    } catch (const std::exception& e) {
      return Reponse{false, e.what()};
    }
    // No backup folder: the demonstration never writes among the user's backups.
    // A restore's pieces and a served backup go to the demonstration's own folder too.
    const std::filesystem::path& dossier = demonstration_->dossier();
    noyauDemonstration_.reset(new Noyau{.store = demonstration_->store(),
                                        .hoteDisponible = noyau_.hoteDisponible,
                                        .sauvegardes = nullptr,
                                        .rapports = noyau_.rapports,
                                        .reception = dossier / "sauvegarde-recue.json",
                                        .telechargements = noyau_.hoteDisponible ? std::filesystem::path() : dossierTelechargements(dossier),
                                        .reseau = noyau_.reseau});
  }
  // Closing only clears the flag; opening again finds the same demonstration records.
  enDemonstration_ = commande == "open_demonstration";
  return Reponse{true, json::serialize(json::object{{"demonstration", enDemonstration_}, {"offre", false}})};
}

}  // namespace kemora
