/*
 * Fetches an HTTPS address with libcurl, either whole into a string or piece by piece to the
 * caller, under a size limit in both cases. The two public functions fill a Transfert with the
 * limit and their callbacks and hand it to `executer`, which sets up and runs the request; libcurl
 * then calls `recevoir` for the body and `suivre` for cancellation. Exceptions must not cross
 * libcurl's C code, so `recevoir` notes failures in the Transfert, and `raison` turns them, or
 * curl's own code, into the text of the Refus thrown.
 */
#include "host/mise_a_jour/reseau.hpp"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "core/store/refus.hpp"

namespace kemora::maj {

namespace {

void initialiserCurl() {
  static std::once_flag fait;
  // The global initialisation must come before the first handle; call_once keeps two threads
  // starting together from both running it.
  std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state of one request, shared by `executer` and `recevoir`. The two function pointers are
// borrowed: what they point to must live until `executer` returns.
struct Transfert {
  std::uint64_t limite = 0;
  std::uint64_t recu = 0;
  bool commence = false;
  bool tropLong = false;
  long statut = 0;
  CURL* curl = nullptr;
  const std::function<void(std::optional<std::uint64_t>)>* debut = nullptr;
  const std::function<void(const char*, std::size_t)>* morceau = nullptr;
  std::string erreurRappel;  // a failure of the caller's own handling, said as it is
};

// Takes one piece of the body; returning anything but its size makes libcurl abort. The first
// piece also settles the status and the length, before a byte is passed on, so the body of an
// error page does not reach the caller.
size_t recevoir(char* octets, size_t, size_t taille, void* donnees) {
  auto& t = *static_cast<Transfert*>(donnees);
  if (!t.commence) {
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.statut);
    if (t.statut != 200) return CURL_WRITEFUNC_ERROR;
    // Stays negative when the server announces no length: the start is then reported without one,
    // and only the running total below enforces the limit.
    curl_off_t longueur = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &longueur);
    t.commence = true;
    if (longueur > 0 && static_cast<std::uint64_t>(longueur) > t.limite) {
      t.tropLong = true;
      return CURL_WRITEFUNC_ERROR;
    }
    try {
      (*t.debut)(longueur >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(longueur)) : std::nullopt);
    } catch (const Refus& r) {
      t.erreurRappel = r.what();
      return CURL_WRITEFUNC_ERROR;
    } catch (const std::exception&) {
      t.erreurRappel = "erreur inattendue";
      return CURL_WRITEFUNC_ERROR;
    }
  }
  // Checked before the piece is handed over: with a limit of 1000 and 900 bytes received, a piece
  // of 200 is refused whole and the caller has seen 900.
  if (t.recu + taille > t.limite) {
    t.tropLong = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t.recu += taille;
  try {
    (*t.morceau)(octets, taille);
  } catch (const Refus& r) {
    t.erreurRappel = r.what();
    return CURL_WRITEFUNC_ERROR;
  } catch (const std::exception&) {
    t.erreurRappel = "erreur inattendue";
    return CURL_WRITEFUNC_ERROR;
  }
  return taille;
}

// libcurl calls this regularly during a transfer; a result of 1 ends it with
// CURLE_ABORTED_BY_CALLBACK.
int suivre(void* annule, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return annule && static_cast<const std::atomic<bool>*>(annule)->load() ? 1 : 0;
}

// Always French: libcurl's own words (English) never reach the user.
std::string raison(CURLcode code, const Transfert& t) {
  // What `recevoir` noted comes before curl's code, because its refusals all reach curl as the
  // same write error, which does not tell them apart.
  if (!t.erreurRappel.empty()) return t.erreurRappel;
  if (t.tropLong) return "réponse du serveur trop volumineuse";
  if (t.statut != 0 && t.statut != 200) return "le serveur a répondu " + std::to_string(t.statut);
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "adresse refusée : seules les adresses HTTPS sont acceptées";
    case CURLE_URL_MALFORMAT:
      return "adresse invalide";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
      return "certificat du serveur refusé";
    case CURLE_SSL_CACERT_BADFILE:
      return "autorité de certification illisible";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
      return "connexion sécurisée impossible";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "serveur introuvable";
    case CURLE_COULDNT_CONNECT:
      return "connexion au serveur impossible";
    case CURLE_OPERATION_TIMEDOUT:
      return "le serveur ne répond pas";
    case CURLE_TOO_MANY_REDIRECTS:
      return "trop de redirections";
    case CURLE_ABORTED_BY_CALLBACK:
      return "interrompu à la fermeture du logiciel";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return "téléchargement interrompu";
    default:
      return "erreur réseau n° " + std::to_string(static_cast<int>(code));
  }
}

void executer(const std::string& adresse, const ReglagesReseau& reglages, Transfert& t, long delaiTotalS) {
  // Checked here as well as by libcurl: no request ever leaves for another scheme.
  if (!adresseHttps(adresse)) throw Refus("adresse refusée : seules les adresses HTTPS sont acceptées");
  initialiserCurl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw Refus("client HTTPS indisponible");
  t.curl = curl.get();
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, adresse.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed, so the scheme is restricted for them as well; otherwise an https
  // address could lead on to another protocol.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // The first setting checks the certificate's chain, the second (2) that it was issued for the
  // host asked for; one without the other would not identify the server.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (reglages.autorite) curl_easy_setopt(c, CURLOPT_CAINFO, reglages.autorite->c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, reglages.delaiConnexionS);
  // Zero sets no total time, so a large package may take as long as it needs while bytes keep
  // coming.
  if (delaiTotalS > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, delaiTotalS);
  // A stalled download ends instead of hanging: less than 1 byte a second for 60 seconds.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  // Keeps libcurl from using signals for its timeouts, which is unsuited to a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "KEMORA-Dizururadozu-Duz/1.0.4");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recevoir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  if (reglages.annule) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, suivre);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(reglages.annule));
    // libcurl leaves the progress function uncalled unless this is set to 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) {
    // Asked again here because `recevoir` is not called for an empty body, which would leave the
    // status at 0 even for an error.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.statut);
    if (t.statut != 200) throw Refus(raison(code, t));
    if (!t.commence) {
      // An empty body: the start is still reported, so every download has its three events.
      t.commence = true;
      (*t.debut)(std::optional<std::uint64_t>(0));
    }
    return;
  }
  throw Refus(raison(code, t));
}

}  // namespace

bool adresseHttps(std::string_view adresse) {
  if (adresse.size() < 9) return false;
  std::string debut(adresse.substr(0, 8));
  for (char& ch : debut) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return debut == "https://";
}

std::string lireTexte(const std::string& adresse, const ReglagesReseau& reglages, std::size_t limite) {
  std::string corps;
  const std::function<void(std::optional<std::uint64_t>)> debut = [](std::optional<std::uint64_t>) {};
  const std::function<void(const char*, std::size_t)> morceau = [&](const char* o, std::size_t n) { corps.append(o, n); };
  Transfert t;
  t.limite = limite;
  t.debut = &debut;
  t.morceau = &morceau;
  // A failure throws before the return, so the caller does not get a partial body.
  executer(adresse, reglages, t, reglages.delaiManifesteS);
  return corps;
}

void telecharger(const std::string& adresse, const ReglagesReseau& reglages, std::uint64_t limite,
                 const std::function<void(std::optional<std::uint64_t>)>& debut,
                 const std::function<void(const char*, std::size_t)>& morceau) {
  Transfert t;
  t.limite = limite;
  t.debut = &debut;
  t.morceau = &morceau;
  // Pieces handed over before a failure are not taken back: on a Refus the caller has to drop them
  // itself.
  executer(adresse, reglages, t, 0);
}

}  // namespace kemora::maj
