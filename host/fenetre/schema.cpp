#include "host/fenetre/schema.hpp"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "host/ressources.hpp"

namespace kemora {

void declarerSchema() {
  QWebEngineUrlScheme schema(nomSchema);
  schema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure and CORS-enabled so that the interface's module script loads like from a web origin.
  schema.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(schema);
}

void SchemaInterface::requestStarted(QWebEngineUrlRequestJob* requete) {
  if (requete->requestMethod() != "GET") {
    requete->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  try {
    // A path that is not carried answers the entry page.
    const Ressource& r = trouverRessource(requete->requestUrl().path().toStdString());
    const std::string contenu = decompresser(r);
    auto* tampon = new QBuffer(requete);
    tampon->setData(contenu.data(), static_cast<qsizetype>(contenu.size()));
    tampon->open(QIODevice::ReadOnly);
    const std::string_view type = r.type.substr(0, r.type.find(';'));
    requete->reply(QByteArray(type.data(), static_cast<qsizetype>(type.size())), tampon);
  } catch (const std::exception&) {
    requete->fail(QWebEngineUrlRequestJob::RequestFailed);
  }
}

}  // namespace kemora
