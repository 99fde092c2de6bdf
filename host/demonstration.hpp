#pragma once
// The demonstration cooperative: a generated small organisation in a temporary folder of its
// own, never the user's. Its clock runs from the day its records were generated for, so its
// batches, alerts and dashboards keep their meaning whatever the machine's date.
//   Demonstration demo(horlogeDuSysteme);   // generates the records (about a second)
//   Store& s = demo.store();                // what the pages read while the demonstration is shown
#include <filesystem>

#include "core/store/horloge.hpp"
#include "core/store/store.hpp"

namespace kemora {

// The base clock moved back by a fixed span: time passes, from the generated day on.
class HorlogeDecalee final : public Horloge {
 public:
  HorlogeDecalee(const Horloge& base, std::int64_t debutMs) : base_(base), ecartMs_(base.maintenantMs() - debutMs) {}
  std::int64_t maintenantMs() const override { return base_.maintenantMs() - ecartMs_; }
  int decalageMinutes(std::int64_t instantMs) const override { return base_.decalageMinutes(instantMs + ecartMs_); }

 private:
  const Horloge& base_;
  std::int64_t ecartMs_;
};

// A folder removed with everything in it when it goes (after the store in it is closed).
struct DossierJetable {
  std::filesystem::path chemin;
  ~DossierJetable();
};

class Demonstration {
 public:
  // Throws std::runtime_error with a French text when the folder or the records cannot be made.
  explicit Demonstration(const Horloge& base);
  Demonstration(const Demonstration&) = delete;
  Demonstration& operator=(const Demonstration&) = delete;
  Store& store() { return store_; }
  const std::filesystem::path& dossier() const { return dossier_.chemin; }

 private:
  DossierJetable dossier_;  // first: removed once the store is closed
  HorlogeDecalee horloge_;
  Store store_;
};

}  // namespace kemora
