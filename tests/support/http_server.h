/*
 * Listens on a port the system picks and answers each connection on a thread of its own, so a held
 * request does not keep others waiting. The constructor starts the accepting thread; that thread
 * hands each client to answer(), which reads the request head, waits if the path is held, then
 * sends one reply and closes. The file and held lists are read without a lock, so add() and hold()
 * belong before the first request.
 */
#pragma once
// A small HTTP/1.0 server on loopback for one test: it serves the bodies it
// is given by path, 404 for others, and holds requests for a path marked
// held without answering until release() (a server that has stalled).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

class HttpServer {
 public:
  HttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero in the bind, which asks the system for a free one; getsockname then
    // reads back which it chose.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
      return;
    }
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters. Held answers are let go first, or their joins would never return. The
  // accepting thread is joined next because it appends to answering_, which can be walked only
  // once nothing adds to it.
  ~HttpServer() {
    stopping_ = true;
    release();
    if (thread_.joinable()) thread_.join();
    for (std::thread& t : answering_) t.join();
    if (listener_ >= 0) ::close(listener_);
  }
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void add(const std::string& path, std::string type, std::string body) {
    files_[path] = {std::move(type), std::move(body)};
  }
  void hold(const std::string& path) { held_.push_back(path); }
  // Lasts for the rest of the server's life: released_ is never set back, so held paths asked for
  // afterwards answer at once.
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    wake_.notify_all();
  }
  // "http://127.0.0.1:PORT/path", or empty when the server could not start.
  std::string url(const std::string& path) const {
    return port_ ? "http://127.0.0.1:" + std::to_string(port_) + path : std::string();
  }

 private:
  struct File {
    std::string type, body;
  };

  void serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 50 ms limit lets the loop notice stopping_ when no client comes; a bare accept would
      // block the destructor's join.
      if (::poll(&waiting, 1, 50) <= 0) continue;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0) answering_.emplace_back([this, client] { answer(client); });
    }
  }

  void answer(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // With no space found, npos + 1 wraps to 0, so start > 0 means a method was read. For "GET
    // /a.png HTTP/1.0", start is 4, end is 10 and the path "/a.png".
    const std::size_t start = request.find(' ') + 1, end = request.find(' ', start);
    const std::string path = start > 0 && end != std::string::npos ? request.substr(start, end - start) : "";
    for (const std::string& held : held_) {
      if (held != path) continue;
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return released_; });
    }
    auto found = files_.find(path);
    std::string reply = found == files_.end() ? std::string("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                                              : "HTTP/1.0 200 OK\r\nContent-Type: " + found->second.type +
                                                    "\r\nContent-Length: " + std::to_string(found->second.body.size()) +
                                                    "\r\n\r\n" + found->second.body;
    // One send may take only part of a large body, so it goes on from what was sent. MSG_NOSIGNAL
    // makes a client that hung up an error here instead of a SIGPIPE that ends the test.
    for (std::size_t sent = 0; sent < reply.size();) {
      ssize_t put = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    ::close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::map<std::string, File> files_;  // set before the first request
  std::vector<std::string> held_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
  std::vector<std::thread> answering_;  // only the serving thread adds to it until it ends
  std::thread thread_;
};

}  // namespace game::testing
