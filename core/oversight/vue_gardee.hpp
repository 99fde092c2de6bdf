#pragma once
// A page view kept by the command that serves it, computed again when one of the tables it reads
// changes or when its other inputs (the day, a kept list it is built from) are no longer the same.
//   auto gardee = std::make_shared<VueGardee>();   // captured by the command
//   gardee->obtenir(store, cles, jour, [&] { return vue(store); });
#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora {

class VueGardee {
 public:
  template <class Calcul>
  const boost::json::object& obtenir(Store& store, const std::vector<std::string_view>& cles, std::string autres,
                                     std::shared_ptr<const void> source, Calcul&& calcul) {
    std::vector<std::uint64_t> versions;
    versions.reserve(cles.size());
    for (std::string_view c : cles) versions.push_back(store.compteur(c));
    if (!vue_ || versions != versions_ || autres != autres_ || source != source_) {
      vue_ = std::make_shared<const boost::json::object>(calcul());
      versions_ = std::move(versions);
      autres_ = std::move(autres);
      source_ = std::move(source);
    }
    return *vue_;
  }

 private:
  std::vector<std::uint64_t> versions_;
  std::string autres_;
  std::shared_ptr<const void> source_;
  std::shared_ptr<const boost::json::object> vue_;
};

}  // namespace kemora
