#pragma once
// The application's own scheme: kemora://app/<path> answers the embedded interface files.
#include <QWebEngineUrlSchemeHandler>

namespace kemora {

inline constexpr const char* nomSchema = "kemora";

// Must run before the QApplication is created.
void declarerSchema();

class SchemaInterface : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* requete) override;
};

}  // namespace kemora
