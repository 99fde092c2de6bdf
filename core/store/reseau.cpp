/*
 * Performs one blocking HTTP GET through libcurl, with helpers that check a service address and
 * percent-encode a value. Both are separate steps that requeteGet leaves to its caller. During the
 * transfer libcurl calls recevoir with the body and progression to ask whether to stop; they share
 * the Transfert that lives on requeteGet's stack. The outcome comes back in a ReponseHttp, not as
 * an exception for a failed transfer.
 */
#include "core/store/reseau.hpp"

#include <curl/curl.h>

#include <mutex>

namespace kemora {

namespace {

// An answer larger than this is no forecast nor town list: the transfer stops.
constexpr std::size_t tailleMaxReponse = 8 * 1024 * 1024;

struct Transfert {
  std::string corps;
  bool tropGros = false;
  const std::atomic<bool>* abandon = nullptr;
};

std::size_t recevoir(char* donnees, std::size_t taille, std::size_t n, void* utilisateur) {
  auto* t = static_cast<Transfert*>(utilisateur);
  const std::size_t octets = taille * n;
  // Refused before appending, so corps never exceeds the limit. Returning a count other than the
  // one received makes libcurl stop, and tropGros records why.
  if (t->corps.size() + octets > tailleMaxReponse) {
    t->tropGros = true;
    return 0;
  }
  t->corps.append(donnees, octets);
  return octets;
}

int progression(void* utilisateur, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfert*>(utilisateur);
  // A nonzero result makes libcurl abort the transfer. Without an abandon flag, only the delay or
  // an error can cut it short.
  return t->abandon && t->abandon->load() ? 1 : 0;
}

bool hoteLocal(std::string_view reste) {
  for (std::string_view h : {"127.0.0.1", "localhost", "[::1]"}) {
    if (reste.starts_with(h)) {
      std::string_view apres = reste.substr(h.size());
      if (apres.empty()) return true;
      // After the host name only a port may follow: "localhost:8080" passes, while
      // "localhost.net", "localhost:" and "localhost/" do not.
      if (apres.front() != ':' || apres.size() == 1) return false;
      for (char c : apres.substr(1))
        if (c < '0' || c > '9') return false;
      return true;
    }
  }
  return false;
}

}  // namespace

bool adresseServiceAcceptee(std::string_view a) {
  if (a.starts_with("http://")) return hoteLocal(a.substr(7));
  if (!a.starts_with("https://")) return false;
  std::string_view hote = a.substr(8);
  if (hote.empty()) return false;
  // No slash, '@' or '?' is permitted, so only a host with a possible port passes: "a.b:443" does,
  // "a.b/x" does not.
  for (char c : hote) {
    const bool permis = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == ':';
    if (!permis) return false;
  }
  return true;
}

std::string encoderComposant(std::string_view valeur) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string sortie;
  sortie.reserve(valeur.size() * 3);
  // Works on bytes, unsigned so that the shift gives an index from 0 to 15: é in UTF-8 becomes
  // %C3%A9.
  for (unsigned char c : valeur) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      sortie += static_cast<char>(c);
    } else {
      sortie += '%';
      sortie += hex[c >> 4];
      sortie += hex[c & 15];
    }
  }
  return sortie;
}

ReponseHttp requeteGet(const std::string& adresse, std::chrono::milliseconds delai, const std::atomic<bool>* abandon) {
  static std::once_flag init;
  // libcurl's global setup must happen once before any handle; call_once also makes simultaneous
  // first requests wait for it.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  ReponseHttp r;
  CURL* c = curl_easy_init();
  if (!c) {
    r.erreur = "Connexion impossible.";
    return r;
  }
  Transfert t;
  t.abandon = abandon;
  curl_easy_setopt(c, CURLOPT_URL, adresse.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
  // A redirect is not followed: its 3xx status comes back as the answer.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for timeouts, which is needed when requests run in several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(delai.count()));
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "KEMORA Dizururadozu Duz/1.0.4");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recevoir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default; without this line progression would not run and abandon
  // would have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progression);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) {
    // Any complete HTTP answer counts, a 404 or 500 included, so callers must check statut as
    // well.
    r.repondu = true;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.statut);
    r.corps = std::move(t.corps);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.erreur = "Le service n’a pas répondu à temps.";
  } else if (t.tropGros) {
    r.erreur = "Réponse trop volumineuse.";
  } else if (code == CURLE_SSL_CACERT || code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CONNECT_ERROR) {
    r.erreur = "Connexion sécurisée impossible : certificat du service refusé.";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    r.erreur = "Requête interrompue.";
  }
  curl_easy_cleanup(c);
  return r;
}

}  // namespace kemora
