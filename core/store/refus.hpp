#pragma once
// A refusal or an error meant for the user: its text is French and shown as it is.
#include <stdexcept>
#include <string>

namespace kemora {

class Refus : public std::runtime_error {
 public:
  explicit Refus(const std::string& texte) : std::runtime_error(texte) {}
};

}  // namespace kemora
