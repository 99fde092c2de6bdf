#pragma once
// Test helpers for the host's file commands: a temporary home folder (HOME, TMPDIR) and a
// platform whose opener records what it was asked instead of starting programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/refus.hpp"
#include "host/commandes_fichiers.hpp"
#include "host/plateforme.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {

class PlateformeEssai final : public PlateformeSysteme {
 public:
  struct Appel {
    Ouverture ouverture;
    fs::path chemin;
    bool attendre;
  };
  Lancement ouvrir(Ouverture o, const fs::path& chemin, bool attendre) override {
    appels.push_back({o, chemin, attendre});
    return reponse;
  }
  std::int64_t nanosecondes() const override { return nanosecondesFixes ? *nanosecondesFixes : PlateformeSysteme::nanosecondes(); }

  std::vector<Appel> appels;
  Lancement reponse{true, "", 0};
  std::optional<std::int64_t> nanosecondesFixes;
};

// Sets an environment variable for the life of the object, then puts the old value back.
class VariableEnvironnement {
 public:
  VariableEnvironnement(const char* nom, const std::optional<std::string>& valeur) : nom_(nom) {
    if (const char* v = std::getenv(nom)) ancienne_ = v;
    if (valeur)
      ::setenv(nom, valeur->c_str(), 1);
    else
      ::unsetenv(nom);
  }
  ~VariableEnvironnement() {
    if (ancienne_)
      ::setenv(nom_, ancienne_->c_str(), 1);
    else
      ::unsetenv(nom_);
  }

 private:
  const char* nom_;
  std::optional<std::string> ancienne_;
};

// The text of the Refus the call throws, or "(aucune erreur)".
inline std::string erreur(auto&& appel) {
  try {
    appel();
  } catch (const Refus& r) {
    return r.what();
  }
  return "(aucune erreur)";
}

inline std::string lireFichier(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void ecrireFichier(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << texte;
}

inline std::vector<std::string> nomsDans(const fs::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// A home folder of its own (HOME, no XDG_CONFIG_HOME) and a temporary folder (TMPDIR).
class AvecDossierPersonnel {
 protected:
  fs::path maison() const { return racine.chemin() / "maison"; }
  fs::path temporaire() const { return racine.chemin() / "tmp"; }
  fs::path dossierSauvegardes() const { return maison() / "Documents" / "KEMORA Sauvegardes" / "Rorurovudodo"; }

  DossierTemporaire racine;
  bool prepare = [this] {
    fs::create_directories(maison() / "Documents");
    fs::create_directories(maison() / "Downloads");
    fs::create_directories(temporaire());
    return true;
  }();
  VariableEnvironnement home{"HOME", maison().string()};
  VariableEnvironnement config{"XDG_CONFIG_HOME", std::nullopt};
  VariableEnvironnement tmpdir{"TMPDIR", temporaire().string()};
  PlateformeEssai plateforme;
  CommandesFichiers fichiers{plateforme};
};

}  // namespace kemora::test
