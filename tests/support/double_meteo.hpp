#pragma once
// A local stand-in for the weather and geocoding service: plain HTTP on 127.0.0.1, answers
// chosen by the test, every request target logged as it arrived.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kemora::test {

struct ReponseMeteo {
  int statut = 200;
  std::string corps;
  std::chrono::milliseconds attente{0};
};

class DoubleMeteo {
 public:
  // Given the request's path and its decoded query parameters, the answer to send.
  using Repondeur = std::function<ReponseMeteo(const httplib::Request&)>;

  explicit DoubleMeteo(Repondeur repondeur) : repondeur_(std::move(repondeur)) {
    serveur_.Get(R"(/v1/(forecast|search))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard v(verrou_);
        cibles_.push_back(req.target);
      }
      const ReponseMeteo a = repondeur_(req);
      if (a.attente.count() > 0) std::this_thread::sleep_for(a.attente);
      res.status = a.statut;
      res.set_content(a.corps, "application/json");
    });
    port_ = serveur_.bind_to_any_port("127.0.0.1");
    fil_ = std::thread([this] { serveur_.listen_after_bind(); });
    while (!serveur_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~DoubleMeteo() {
    serveur_.stop();
    fil_.join();
  }
  std::string adresse() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> cibles() {
    std::lock_guard v(verrou_);
    return cibles_;
  }

 private:
  Repondeur repondeur_;
  httplib::Server serveur_;
  int port_ = 0;
  std::thread fil_;
  std::mutex verrou_;
  std::vector<std::string> cibles_;
};

}  // namespace kemora::test
