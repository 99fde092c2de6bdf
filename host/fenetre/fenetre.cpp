// The main window: a web view on the embedded interface, the bridge to the core, the icon.
#include "host/fenetre/fenetre.hpp"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <iostream>
#include <stdexcept>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/api/cadre.hpp"
#include "host/arret.hpp"
#include "host/fenetre/pont.hpp"
#include "host/fenetre/schema.hpp"
#include "host/mise_a_jour/installation.hpp"
#include "host/mise_a_jour/service.hpp"
#include "host/ressources.hpp"

namespace kemora {

namespace {

constexpr const char* titre = "KEMORA Dizururadozu Duz";
constexpr const char* prefixeEchec = "Erreur pendant le démarrage de KEMORA Dizururadozu Duz: ";
// Desktop smoke test only: once the frame shows, the page calls this command through the bridge
// and the answer is printed on the standard output.
constexpr const char* variableEssai = "KEMORA_ESSAI_PONT";

QString lireRessourceQt(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("ressource absente de l’exécutable : " + chemin.toStdString());
  return QString::fromUtf8(f.readAll());
}

QIcon iconeApplication() {
  const Ressource& r = trouverRessource("/logo-kemora.png");
  if (r.chemin != "/logo-kemora.png") return {};
  const std::string png = decompresser(r);
  QPixmap image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size()), "PNG")) return {};
  // Window systems take icons up to 256 px (X11 skips larger ones): one image per usual size.
  QIcon icone;
  for (int cote : {16, 24, 32, 48, 64, 128, 256})
    icone.addPixmap(image.scaled(cote, cote, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return icone;
}

// The page; in the smoke test it passes the test's console lines on to the standard output.
class PageInterface : public QWebEnginePage {
 public:
  PageInterface(QWebEngineProfile* profil, bool essai, QObject* parent) : QWebEnginePage(profil, parent), essai_(essai) {}

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (essai_ && message.startsWith("KEMORA-ESSAI ")) std::cout << message.toStdString() << std::endl;
  }

 private:
  bool essai_;
};

QString scriptEssai(const QString& commande) {
  const QString nom = QString::fromUtf8(QJsonDocument(QJsonArray{commande}).toJson(QJsonDocument::Compact));
  return QStringLiteral(
             "(function () {"
             "  var t = setInterval(function () {"
             "    var menu = document.querySelectorAll('nav .menuItem').length;"
             "    if (menu === 0) return;"
             "    clearInterval(t);"
             "    window.kemoraHote.invoke(%1[0], '{}').then(function (r) { console.log('KEMORA-ESSAI menu=' + menu + ' ' + r); });"
             "  }, 50);"
             "})();")
      .arg(nom);
}

// Said on the error output and, for a user who has no console, in a message box.
void echouer(const QString& description) {
  std::cerr << prefixeEchec << description.toStdString() << std::endl;
  QMessageBox::critical(nullptr, titre, prefixeEchec + description);
}

// The window's own size where the screen's free area holds it with its title bar and borders;
// otherwise that whole area, maximised, so that no title bar or dialog button lands off-screen.
void placer(QWidget& vue) {
  const QSize voulue(1440, 900);
  const QSize minimale(1000, 700);
  // Room for the decorations, which are only known once the window is shown.
  const QSize decorations(16, 48);
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const QRect libre = ecran ? ecran->availableGeometry() : QRect(QPoint(0, 0), voulue + decorations);
  vue.setMinimumSize(minimale.boundedTo(libre.size()));
  if (libre.width() >= voulue.width() + decorations.width() && libre.height() >= voulue.height() + decorations.height()) {
    vue.resize(voulue);
    // Centred, but never so low or so far right that the decorations would leave the free area.
    QPoint coin = libre.center() - vue.rect().center();
    coin.setX(std::min(coin.x(), libre.right() + 1 - voulue.width() - decorations.width()));
    coin.setY(std::min(coin.y(), libre.bottom() + 1 - voulue.height() - decorations.height()));
    vue.move(std::max(coin.x(), libre.left()), std::max(coin.y(), libre.top()));
  } else {
    vue.setGeometry(libre);
    vue.setWindowState(Qt::WindowMaximized);
  }
}

}  // namespace

int lancerFenetre(const Options& options, int argc, char** argv) {
#ifndef _WIN32
  // Chromium refuses to start its sandbox as root (CI, containers).
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
  // The options as given, for the new version started after an update (Qt may take some out).
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  declarerSchema();
  QApplication::setApplicationName(titre);
  QApplication::setOrganizationName("kemora");
  QGuiApplication::setDesktopFileName("com.kemora.sahel.dizururadozuduz");
  QApplication qt(argc, argv);

  try {
    // The update service works on the folder the running executable was installed in, whose
    // mark states the version this copy runs as.
    const std::filesystem::path dossierApplication = QCoreApplication::applicationDirPath().toStdString();
    const std::string version = maj::versionEnCours(dossierApplication);
    QApplication::setApplicationVersion(QString::fromStdString(version));
    declarerVersionProduit(version);
    Application application(options, true);
    const QIcon icone = iconeApplication();
    QApplication::setWindowIcon(icone);

    QWebEngineProfile* profil = QWebEngineProfile::defaultProfile();
    profil->installUrlSchemeHandler(nomSchema, new SchemaInterface(&qt));
    QWebEngineScript pontPage;
    pontPage.setName("kemora-pont");
    pontPage.setInjectionPoint(QWebEngineScript::DocumentCreation);
    pontPage.setWorldId(QWebEngineScript::MainWorld);
    pontPage.setRunsOnSubFrames(false);
    pontPage.setSourceCode(lireRessourceQt(":/qtwebchannel/qwebchannel.js") + lireRessourceQt(":/kemora/pont.js"));
    profil->scripts()->insert(pontPage);

    maj::RelanceSysteme relance;
    maj::ServiceMiseAJour miseAJour(maj::configurationDeLaCopie(dossierApplication, arguments), relance);
    // Once the new version has been started, this one closes as its close button would.
    QWidget* fenetre = nullptr;
    maj::ExtensionMiseAJour extension(miseAJour, [&fenetre] {
      QMetaObject::invokeMethod(fenetre, [&fenetre] { fenetre->close(); }, Qt::QueuedConnection);
    });

    // Declared before the view so that the view and its page go first when the window closes.
    Pont pont(application, miseAJour, extension);
    QWebChannel canal;
    canal.registerObject("kemoraPont", &pont);

    const QString commandeEssai = qEnvironmentVariable(variableEssai);
    QWebEngineView vue;
    fenetre = &vue;
    auto* page = new PageInterface(profil, !commandeEssai.isEmpty(), &vue);
    page->setWebChannel(&canal);
    vue.setPage(page);
    vue.setWindowTitle(titre);
    vue.setWindowIcon(icone);
    placer(vue);

    bool premierChargement = true;
    QObject::connect(page, &QWebEnginePage::loadFinished, &vue, [&](bool ok) {
      if (!premierChargement) return;
      premierChargement = false;
      if (!ok) {
        echouer("l’interface n’a pas pu être chargée");
        QApplication::exit(1);
        return;
      }
      // This version has started: the one it replaced, kept beside until now, can go.
      maj::nettoyerVersionPrecedente(dossierApplication);
      if (!commandeEssai.isEmpty()) page->runJavaScript(scriptEssai(commandeEssai));
    });
    // A crashed page process would leave a blank window: the interface starts again (the data are in the core).
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &vue, [page](QWebEnginePage::RenderProcessTerminationStatus statut, int) {
      if (statut != QWebEnginePage::NormalTerminationStatus) page->triggerAction(QWebEnginePage::Reload);
    });
    // SIGINT and SIGTERM close the window as its close button does, so the store closes cleanly.
    ArretSurSignal arret([&vue] { QMetaObject::invokeMethod(&vue, [&vue] { vue.close(); }, Qt::QueuedConnection); });
    vue.setUrl(QUrl(QStringLiteral("kemora://app/index.html")));
    vue.show();
    vue.activateWindow();
    return QApplication::exec();
  } catch (const std::exception& e) {
    echouer(QString::fromUtf8(e.what()));
    return 1;
  }
}

}  // namespace kemora
