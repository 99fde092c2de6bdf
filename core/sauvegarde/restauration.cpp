#include "core/sauvegarde/restauration.hpp"

#include <set>

#include "core/store/cles.hpp"
#include "core/store/fiches.hpp"
#include "core/store/refus.hpp"

namespace kemora {

namespace {

// A table's text is kept whole only this long while it is cut into records: if it turns out
// not to be in the application's form, it is stored verbatim from what was kept.
constexpr std::size_t debutGarde = 1 << 20;

// Writes each table of the file as it is read: a table in the application's form one row per
// record as soon as each record is complete, any other text verbatim.
class EcritureTables final : public LecteurTables {
 public:
  EcritureTables(Support& support, const std::set<std::string>& verbatim) : support_(support), verbatim_(verbatim) {}

  void debut(const std::string& cle) override {
    cle_ = cle;
    // The bookkeeping of the backup's own past is not this computer's.
    ignoree_ = estCleDeSuivi(cle);
    entiere_ = verbatim_.contains(cle);
    texte_.clear();
    garde_ = true;
    enFiches_ = !ignoree_ && !entiere_;
    if (!enFiches_) return;
    ok_ = ok_ && support_.viderEnFiches(cle_);
    position_ = 0;
    decoupeur_.emplace([this](std::string_view fiche, const std::optional<std::string>& id) {
      ok_ = ok_ && support_.ecrireFiche(cle_, position_, id, fiche);
      position_ += ecartPositions;
    });
  }

  void morceau(std::string_view t) override {
    if (ignoree_ || !ok_) return;
    if (!enFiches_) {
      texte_ += t;
      return;
    }
    if (garde_) {
      texte_ += t;
      if (texte_.size() > debutGarde) {
        garde_ = false;
        texte_.clear();
        texte_.shrink_to_fit();
      }
    }
    if (!decoupeur_->ajouter(t)) {
      enFiches_ = false;
      // Not in the application's form: kept whole from its start, or read again as such.
      if (!garde_) {
        aRelire_ = cle_;
        ignoree_ = true;
      }
    }
  }

  void fin() override {
    if (ignoree_ || !ok_) return;
    if (enFiches_ && decoupeur_->fin()) return;
    if (enFiches_ && !garde_) {
      aRelire_ = cle_;
      return;
    }
    ok_ = support_.ecrire(cle_, texte_);
    texte_.clear();
    texte_.shrink_to_fit();
  }

  bool continuer() override { return ok_ && !aRelire_; }
  bool ok() const { return ok_; }
  const std::optional<std::string>& aRelire() const { return aRelire_; }

 private:
  Support& support_;
  const std::set<std::string>& verbatim_;
  std::string cle_, texte_;
  bool ignoree_ = false, entiere_ = false, enFiches_ = false, garde_ = true, ok_ = true;
  std::int64_t position_ = 0;
  std::optional<DecoupeurFiches> decoupeur_;
  std::optional<std::string> aRelire_;
};

}  // namespace

std::optional<SauvegardeEnregistree> restaurerSauvegarde(Store& store, const SauvegardeVerifiee& verifiee,
                                                         HoteSauvegardes* hote, const std::filesystem::path& telechargement) {
  std::optional<SauvegardeEnregistree> avant;
  const std::vector<std::string> actuelles = store.clesSauvegardees();
  if (!actuelles.empty()) avant = enregistrerSauvegarde(store, motifAvantRestauration, hote, telechargement);

  const char* insuffisant =
      "Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.";
  // Tables found not to be in the application's form past their kept start are read again whole.
  std::set<std::string> verbatim;
  for (;;) {
    bool relire = false, integre = true;
    const bool ok = store.ecrireEnFlux([&](Support& support) {
      for (const std::string& c : actuelles)
        if (!support.supprimer(c)) return false;
      EcritureTables ecriture(support, verbatim);
      std::unique_ptr<SourceSauvegarde> source = verifiee.ouvrir();
      const LectureSauvegarde l = lireSauvegarde(*source, &ecriture);
      if (ecriture.aRelire()) {
        verbatim.insert(*ecriture.aRelire());
        relire = true;
        return false;
      }
      if (!ecriture.ok()) return false;
      // The file must still be the one that was checked.
      try {
        controlerLecture(l);
      } catch (const Refus&) {
        integre = false;
      }
      integre = integre && l.empreinte == verifiee.controle;
      return integre;
    });
    if (ok) return avant;
    if (!integre)
      throw Refus("Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.");
    if (!relire) throw Refus(insuffisant);
  }
}

}  // namespace kemora
