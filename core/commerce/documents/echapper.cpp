/*
 * Makes text fit for HTML in one pass over the input, so the ampersands it writes are not escaped
 * again. Bytes of accented UTF-8 letters pass through unchanged.
 */
#include "core/commerce/documents/documents.hpp"

namespace kemora::documents {

std::string echapperHtml(std::string_view valeur) {
  std::string r;
  r.reserve(valeur.size() + 16);
  for (const char c : valeur) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#039;"; break;
      default: r += c;
    }
  }
  return r;
}

}  // namespace kemora::documents
