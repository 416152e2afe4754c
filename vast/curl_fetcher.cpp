/*
 * Runs HTTP requests on one libcurl thread and hands their answers back on the thread that calls
 * deliver(). get() and ping() queue a Job and wake the worker, whose run() loop starts requests at
 * once and beacons one after another. When a transfer ends, finished() stores the answer for
 * deliver(); a beacon's outcome is dropped. A Job with an empty `done` is what marks a beacon
 * throughout. Destroying the fetcher stops the loop, after a bounded wait for what is still under
 * way.
 */
#include "vast/curl_fetcher.h"

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/web_url.h"

namespace game::vast {

namespace {

// Beacons run one at a time, so a server that never answers holds up the ones behind it for about
// this long.
constexpr double kBeaconSeconds = 5;
constexpr std::size_t kBeaconBytes = 16u << 10;

struct Job {
  std::string url;
  double timeoutSeconds = 0;
  std::size_t maxBytes = 0;
  Fetcher::Done done;  // empty for a beacon
};

// Kept behind a unique_ptr in running_, so the address libcurl passes back to collect() stays
// valid while the map changes.
struct Transfer {
  Job job;
  std::string body;
  bool tooBig = false;
};

// Returning less than it was given makes libcurl end the transfer with a write error; tooBig keeps
// the real reason for finished(). With a limit of 100 and 90 bytes held, a chunk of 10 fits and
// one of 11 does not.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body.size() + n > t->job.maxBytes) {
    t->tooBig = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

class CurlFetcher::Worker {
 public:
  explicit Worker(double drainSeconds) : drainSeconds_(drainSeconds) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last, since run() uses multi_ at once.
    thread_ = std::thread([this] { run(); });
  }
  // The handle is freed only after the join, because the worker uses it until run() returns.
  // Answers not yet delivered are discarded without calling their `done`.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void add(Job job) {
    {
      std::lock_guard lock(mutex_);
      queued_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
  }

  void answer(Fetcher::Done done, Result<HttpAnswer> answer) {
    std::lock_guard lock(mutex_);
    answered_.emplace_back(std::move(done), std::move(answer));
  }

  // The callbacks run with the mutex released, so one may call get() again, as following a wrapper
  // does. An answer that arrives meanwhile waits for the next deliver().
  void deliver() {
    std::vector<std::pair<Fetcher::Done, Result<HttpAnswer>>> ready;
    {
      std::lock_guard lock(mutex_);
      ready.swap(answered_);
    }
    for (auto& [done, answer] : ready) done(std::move(answer));
  }

 private:
  void start(Job job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes 0 as no time limit, so the extra millisecond keeps a tiny remainder such as
    // 0.0004 s from becoming unlimited.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer->job.timeoutSeconds * 1000) + 1);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // No cookies are kept and nothing about the player is added.
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "tapsum");
    curl_multi_add_handle(multi_, easy);
    running_.emplace(easy, std::move(transfer));
  }

  // The status must be read before the cleanup, and the handle must leave multi_ before it is
  // freed.
  void finished(CURL* easy, CURLcode code) {
    auto it = running_.find(easy);
    std::unique_ptr<Transfer> t = std::move(it->second);
    running_.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    if (!t->job.done) {
      beaconRunning_ = false;
      return;
    }
    Result<HttpAnswer> answer = fail("no answer");
    // Tested first, because libcurl reports this case only as a write error.
    if (t->tooBig) {
      answer = fail("the answer is larger than " + std::to_string(t->job.maxBytes) + " bytes");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      answer = fail("no answer within " + std::to_string(t->job.timeoutSeconds) + " s");
    } else if (code != CURLE_OK) {
      answer = fail(curl_easy_strerror(code));
    } else {
      // A status such as 404 still counts as an answer; the caller judges it.
      answer = HttpAnswer{static_cast<int>(status), std::move(t->body)};
    }
    this->answer(std::move(t->job.done), std::move(answer));
  }

  // Beacons go out one at a time, so the ad server hears the events in the
  // order they happened.
  void startBeacon() {
    if (beaconRunning_ || beacons_.empty()) return;
    beaconRunning_ = true;
    start(std::move(beacons_.front()));
    beacons_.pop_front();
  }

  void run() {
    std::optional<std::chrono::steady_clock::time_point> drainUntil;
    for (;;) {
      std::deque<Job> jobs;
      {
        std::lock_guard lock(mutex_);
        jobs.swap(queued_);
        // Set once, on the first pass that sees the stop, so later passes do not extend the wait.
        if (stopping_ && !drainUntil) {
          drainUntil = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(drainSeconds_));
        }
      }
      for (Job& job : jobs) {
        if (!job.done) {
          beacons_.push_back(std::move(job));
        } else if (!drainUntil) {  // at the end nobody waits for answers
          start(std::move(job));
        }
      }
      startBeacon();
      if (drainUntil && ((running_.empty() && beacons_.empty()) || std::chrono::steady_clock::now() >= *drainUntil)) {
        break;
      }
      int still = 0;
      curl_multi_perform(multi_, &still);
      while (CURLMsg* msg = curl_multi_info_read(multi_, &still)) {
        // Both values are copied as arguments, since msg is no longer valid once finished()
        // removes the handle.
        if (msg->msg == CURLMSG_DONE) finished(msg->easy_handle, msg->data.result);
      }
      // A beacon that just finished has freed the slot, so the next one need not wait for the poll
      // below.
      startBeacon();
      // Sleeps until there is network activity or a wakeup, and for 100 ms at most, so the drain
      // deadline is noticed even when nothing happens.
      curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
    }
    for (auto& [easy, transfer] : running_) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
    }
    running_.clear();
  }

  double drainSeconds_;
  CURLM* multi_ = nullptr;
  std::thread thread_;
  // Guards stopping_, queued_ and answered_, the fields both threads touch while the worker runs.
  std::mutex mutex_;
  bool stopping_ = false;
  std::deque<Job> queued_;
  std::deque<Job> beacons_;  // the worker's own, waiting their turn
  bool beaconRunning_ = false;
  std::vector<std::pair<Fetcher::Done, Result<HttpAnswer>>> answered_;
  std::map<CURL*, std::unique_ptr<Transfer>> running_;  // the worker's own
};

CurlFetcher::CurlFetcher(double drainSeconds) : worker_(std::make_unique<Worker>(drainSeconds)) {}

// Defined here, where Worker is a complete type that unique_ptr can delete.
CurlFetcher::~CurlFetcher() = default;

void CurlFetcher::get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) {
  if (!isWebUrl(url)) {
    // Still answered from deliver(), as every other answer is.
    worker_->answer(std::move(done), fail("\"" + url + "\" is not an http(s) URL"));
    return;
  }
  worker_->add(Job{url, timeoutSeconds, maxBytes, std::move(done)});
}

void CurlFetcher::ping(const std::string& url) {
  if (isWebUrl(url)) worker_->add(Job{url, kBeaconSeconds, kBeaconBytes, nullptr});
}

void CurlFetcher::deliver() { worker_->deliver(); }

}  // namespace game::vast
