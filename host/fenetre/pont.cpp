#include "host/fenetre/pont.hpp"

#include <QJsonDocument>
#include <QJsonObject>

namespace kemora {

void Executant::executer(int id, const QString& commande, const QString& argumentsJson) {
  // A network command answers later, from its own thread; the queued signal brings it back.
  application_.executerEnFond(commande.toStdString(), argumentsJson.toStdString(), [this, id](Reponse r) {
    emit fini(id, r.ok, QString::fromStdString(r.texte));
  });
}

void ExecutantMiseAJour::executer(int id, const QString& commande, const QString& argumentsJson) {
  const Reponse r = extension_.executer(commande.toStdString(), argumentsJson.toStdString(),
                                        [&](const std::string& texte) { emit evenement(id, QString::fromStdString(texte)); });
  emit fini(id, r.ok, QString::fromStdString(r.texte));
}

Pont::Pont(Application& application, maj::ServiceMiseAJour& service, maj::ExtensionMiseAJour& extension, QObject* parent)
    : QObject(parent),
      application_(application),
      executant_(new Executant(application)),
      executantMiseAJour_(new ExecutantMiseAJour(extension)),
      extension_(extension),
      service_(service) {
  filCoeur_.setObjectName("coeur");
  executant_->moveToThread(&filCoeur_);
  connect(&filCoeur_, &QThread::finished, executant_, &QObject::deleteLater);
  // Queued both ways: the core thread runs the commands in the order they came, the answers
  // come back to the window's thread.
  connect(this, &Pont::aExecuter, executant_, &Executant::executer, Qt::QueuedConnection);
  connect(executant_, &Executant::fini, this, &Pont::termine, Qt::QueuedConnection);
  filCoeur_.start();

  filMiseAJour_.setObjectName("mise-a-jour");
  executantMiseAJour_->moveToThread(&filMiseAJour_);
  connect(&filMiseAJour_, &QThread::finished, executantMiseAJour_, &QObject::deleteLater);
  connect(this, &Pont::aExecuterMiseAJour, executantMiseAJour_, &ExecutantMiseAJour::executer, Qt::QueuedConnection);
  connect(executantMiseAJour_, &ExecutantMiseAJour::evenement, this, &Pont::evenement, Qt::QueuedConnection);
  connect(executantMiseAJour_, &ExecutantMiseAJour::fini, this, &Pont::termine, Qt::QueuedConnection);
  filMiseAJour_.start();
}

Pont::~Pont() {
  application_.arreterEnFond();  // a network request under way stops before the core thread does
  // A download under way stops; a file being swapped finishes its step first.
  service_.annuler();
  filMiseAJour_.quit();
  filMiseAJour_.wait();
  filCoeur_.quit();
  filCoeur_.wait();  // a command under way ends before the process does: no write is cut short
}

void Pont::executer(int id, const QString& commande, const QString& argumentsJson) {
  if (maj::ExtensionMiseAJour::immediate(commande.toStdString())) {
    const Reponse r = extension_.canal();
    QMetaObject::invokeMethod(this, [this, id, r] { termine(id, r.ok, QString::fromStdString(r.texte)); }, Qt::QueuedConnection);
  } else if (maj::ExtensionMiseAJour::connait(commande.toStdString()))
    emit aExecuterMiseAJour(id, commande, argumentsJson);
  else
    emit aExecuter(id, commande, argumentsJson);
}

void Pont::termine(int id, bool ok, const QString& texte) {
  const QJsonObject enveloppe{{"ok", ok}, {"texte", texte}};
  emit reponse(id, QString::fromUtf8(QJsonDocument(enveloppe).toJson(QJsonDocument::Compact)));
}

}  // namespace kemora
