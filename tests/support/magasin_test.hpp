#pragma once
// Test helpers shared by every core test: a real SQLite store in a fresh temporary folder,
// a medium that refuses the Nth write, and a fixed clock.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/store/horloge.hpp"
#include "core/store/store.hpp"
#include "core/store/support.hpp"

namespace kemora::test {

// Wraps a real medium; write number n (counting from 1 after arming) is refused, whether it
// writes a whole text, a key's removal, or one record of a table kept as rows.
class SupportRefusant final : public Support {
 public:
  explicit SupportRefusant(std::unique_ptr<Support> dessous) : dessous_(std::move(dessous)) {}
  void refuserEcriture(int n) {
    rang_ = n;
    compte_ = 0;
  }
  void accepterTout() { rang_ = 0; }
  int ecrituresTentees() const { return compte_; }

  std::optional<std::string> lire(std::string_view c) override { return dessous_->lire(c); }
  std::optional<Contenu> contenu(std::string_view c) override { return dessous_->contenu(c); }
  std::optional<std::int64_t> nombreFiches(std::string_view c) override { return dessous_->nombreFiches(c); }
  std::optional<std::int64_t> parcourir(std::string_view c, const std::function<void(std::string_view)>& l) override {
    return dessous_->parcourir(c, l);
  }
  std::vector<std::string> cles() override { return dessous_->cles(); }
  bool ecrire(std::string_view c, std::string_view t) override { return !refusee() && dessous_->ecrire(c, t); }
  bool supprimer(std::string_view c) override { return !refusee() && dessous_->supprimer(c); }
  bool viderEnFiches(std::string_view c) override { return !refusee() && dessous_->viderEnFiches(c); }
  bool ecrireFiche(std::string_view c, std::int64_t p, const std::optional<std::string>& id,
                   std::string_view t) override {
    return !refusee() && dessous_->ecrireFiche(c, p, id, t);
  }
  bool retirerFiche(std::string_view c, std::int64_t p) override { return !refusee() && dessous_->retirerFiche(c, p); }
  bool commencer() override { return dessous_->commencer(); }
  bool valider() override { return dessous_->valider(); }
  void annuler() override { dessous_->annuler(); }
  std::int64_t version() override { return dessous_->version(); }
  std::optional<std::vector<Fond>> fonds() override { return dessous_->fonds(); }
  std::optional<std::optional<std::string>> lireFond(std::string_view c) override { return dessous_->lireFond(c); }
  bool ecrireFond(std::string_view c, std::string_view n, std::string_view t) override {
    return !refusee() && dessous_->ecrireFond(c, n, t);
  }
  bool supprimerFond(std::string_view c) override { return !refusee() && dessous_->supprimerFond(c); }

 private:
  bool refusee() { return rang_ > 0 && ++compte_ == rang_; }
  std::unique_ptr<Support> dessous_;
  int rang_ = 0;
  int compte_ = 0;
};

// A fresh folder under the system's temporary folder, removed at the end.
class DossierTemporaire {
 public:
  DossierTemporaire() {
    static std::atomic<int> n{0};
    chemin_ = std::filesystem::temp_directory_path() /
              ("kemora-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(chemin_);
    std::filesystem::create_directories(chemin_);
  }
  ~DossierTemporaire() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
  }
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// 2025-06-14T10:00:00.000Z, Niger time (UTC+1), unless a test sets otherwise.
inline constexpr std::int64_t instantDeReference = 1749895200000LL;

// Fixture: a real kemora.sqlite behind a refusing medium, and a fixed clock.
class AvecMagasin : public ::testing::Test {
 protected:
  AvecMagasin() : horloge(instantDeReference, 60) {
    auto refusant = std::make_unique<SupportRefusant>(std::make_unique<SupportSqlite>(fichier()));
    support = refusant.get();
    store = std::make_unique<Store>(std::move(refusant), horloge);
  }
  std::filesystem::path fichier() const { return dossier.chemin() / "kemora.sqlite"; }

  DossierTemporaire dossier;
  HorlogeFixe horloge;
  SupportRefusant* support = nullptr;
  std::unique_ptr<Store> store;
};

}  // namespace kemora::test
