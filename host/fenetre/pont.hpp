#pragma once
// The bridge published to the page over QWebChannel: the page calls executer(id, command, JSON
// arguments); the command runs on the core thread, one at a time, and reponse(id, text) carries
// {"ok":bool,"texte":string} back, so the window never waits for the core. The update service's
// commands run on a thread of their own (a download must not hold the core up) and tell their
// progress through evenement(id, JSON text) before their answer.
#include <QObject>
#include <QString>
#include <QThread>

#include "host/application.hpp"
#include "host/mise_a_jour/extension.hpp"

namespace kemora {

// Lives on the core thread: runs one command after the other.
class Executant : public QObject {
  Q_OBJECT
 public:
  explicit Executant(Application& application) : application_(application) {}
 public slots:
  void executer(int id, const QString& commande, const QString& argumentsJson);
 signals:
  void fini(int id, bool ok, const QString& texte);

 private:
  Application& application_;
};

// Lives on the update thread.
class ExecutantMiseAJour : public QObject {
  Q_OBJECT
 public:
  explicit ExecutantMiseAJour(maj::ExtensionMiseAJour& extension) : extension_(extension) {}
 public slots:
  void executer(int id, const QString& commande, const QString& argumentsJson);
 signals:
  void evenement(int id, const QString& texte);
  void fini(int id, bool ok, const QString& texte);

 private:
  maj::ExtensionMiseAJour& extension_;
};

class Pont : public QObject {
  Q_OBJECT
 public:
  Pont(Application& application, maj::ServiceMiseAJour& service, maj::ExtensionMiseAJour& extension, QObject* parent = nullptr);
  ~Pont() override;

 public slots:
  // Called by the page; answers at once, the result follows through reponse().
  void executer(int id, const QString& commande, const QString& argumentsJson);

 signals:
  void reponse(int id, const QString& texte);
  void evenement(int id, const QString& texte);
  void aExecuter(int id, const QString& commande, const QString& argumentsJson);
  void aExecuterMiseAJour(int id, const QString& commande, const QString& argumentsJson);

 private:
  void termine(int id, bool ok, const QString& texte);
  Application& application_;
  QThread filCoeur_;
  QThread filMiseAJour_;
  Executant* executant_;
  ExecutantMiseAJour* executantMiseAJour_;
  maj::ExtensionMiseAJour& extension_;
  maj::ServiceMiseAJour& service_;
};

}  // namespace kemora
