// Reads the JSON output of the bench binaries and prints one table: each
// benchmark's time, its allocations, and its goal when it states one.
//
// A benchmark states its goal in its label, e.g. "goal 150ns 0alloc": a time
// (ns, us, ms or s) the real time must not pass, and "0alloc" for no heap
// allocation per iteration (the "allocs" counter). A time may instead be a
// multiple of another benchmark's in the same run, "goal 1.2x BM_Floor",
// for a cost that only makes sense next to what the machine allows. A size
// (KB, MB or GB) followed by a counter's name, "goal 60MB rss", is what that
// counter (in bytes) must not pass. Other counters are shown as they are.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

double toNs(double value, const std::string& unit) {
  if (unit == "ns") return value;
  if (unit == "us") return value * 1e3;
  if (unit == "ms") return value * 1e6;
  if (unit == "s") return value * 1e9;
  return NAN;
}

std::string showTime(double ns) {
  char buffer[32];
  if (ns < 1e3) {
    std::snprintf(buffer, sizeof buffer, "%.1f ns", ns);
  } else if (ns < 1e6) {
    std::snprintf(buffer, sizeof buffer, "%.2f us", ns / 1e3);
  } else if (ns < 1e9) {
    std::snprintf(buffer, sizeof buffer, "%.2f ms", ns / 1e6);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f s", ns / 1e9);
  }
  return buffer;
}

double toBytes(const std::string& unit) {
  if (unit == "KB") return 1024.0;
  if (unit == "MB") return 1024.0 * 1024;
  if (unit == "GB") return 1024.0 * 1024 * 1024;
  return NAN;
}

std::string showMegabytes(double bytes) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f MB", bytes / (1024.0 * 1024));
  return buffer;
}

std::string showNumber(double v) {
  char buffer[32];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.3g", v);
  }
  return buffer;
}

struct Goal {
  std::optional<double> ns;
  // "1.2x BM_Floor": the factor and the other benchmark's name.
  std::optional<std::pair<double, std::string>> timesOther;
  // "60MB rss": the most bytes and the counter that must not pass them.
  std::optional<std::pair<double, std::string>> mostBytes;
  bool noAllocations = false;
  std::string text;
};

Goal readGoal(const std::string& label) {
  Goal goal;
  std::istringstream words(label);
  std::string word;
  bool inGoal = false;
  while (words >> word) {
    if (word == "goal") {
      inGoal = true;
      continue;
    }
    if (word == "0alloc") {
      goal.noAllocations = true;
    } else if (inGoal) {
      std::size_t digits = word.find_first_not_of("0123456789.");
      if (digits == 0 || digits == std::string::npos) continue;
      std::string unit = word.substr(digits);
      std::string other;
      if (unit == "x" && words >> other) {
        goal.timesOther = {std::stod(word.substr(0, digits)), other};
        continue;
      }
      if (!std::isnan(toBytes(unit)) && words >> other) {
        goal.mostBytes = {std::stod(word.substr(0, digits)) * toBytes(unit), other};
        continue;
      }
      double t = toNs(std::stod(word.substr(0, digits)), unit);
      if (!std::isnan(t)) goal.ns = t;
    }
  }
  if (goal.ns) goal.text = "<= " + showTime(*goal.ns);
  if (goal.timesOther) goal.text = "<= " + showNumber(goal.timesOther->first) + "x " + goal.timesOther->second;
  if (goal.mostBytes) {
    goal.text += std::string(goal.text.empty() ? "" : ", ") + goal.mostBytes->second +
                 " <= " + showMegabytes(goal.mostBytes->first);
  }
  if (goal.noAllocations) goal.text += std::string(goal.text.empty() ? "" : ", ") + "0 alloc";
  return goal;
}

struct Row {
  std::string name, time, allocs, goal, verdict, other;
  // What the verdict is made of, once every row is read.
  double ns = NAN;
  Goal wanted;
  std::optional<double> allocations;
  std::optional<double> measuredBytes;  // the counter a size goal names
};

int printTable(int argc, char** argv) {
  std::vector<Row> rows;
  int met = 0, missed = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    if (!in) {
      std::cerr << "bench_table: cannot read " << argv[i] << "\n";
      return 2;
    }
    // A program none of whose benchmarks matched the filter writes nothing.
    if (in.peek() == std::ifstream::traits_type::eof()) continue;
    json doc;
    try {
      doc = json::parse(in);
    } catch (const json::exception& e) {
      std::cerr << "bench_table: " << argv[i] << ": not benchmark JSON (" << e.what() << ")\n";
      return 2;
    }
    for (const json& b : doc.value("benchmarks", json::array())) {
      if (b.value("run_type", "iteration") == "aggregate" && b.value("aggregate_name", "") != "mean") continue;
      Row row;
      row.name = b.value("name", "?");
      if (b.contains("error_message")) {
        row.verdict = "ERROR";
        row.other = b["error_message"].get<std::string>();
        ++missed;
        rows.push_back(row);
        continue;
      }
      double ns = toNs(b.value("real_time", 0.0), b.value("time_unit", "ns"));
      row.time = showTime(ns);
      Goal goal = readGoal(b.value("label", ""));
      row.goal = goal.text;
      std::optional<double> allocs, bytes;
      for (auto it = b.begin(); it != b.end(); ++it) {
        static const std::vector<std::string> standard = {"name",
                                                          "family_index",
                                                          "per_family_instance_index",
                                                          "run_name",
                                                          "run_type",
                                                          "repetitions",
                                                          "repetition_index",
                                                          "threads",
                                                          "iterations",
                                                          "real_time",
                                                          "cpu_time",
                                                          "time_unit",
                                                          "label",
                                                          "aggregate_name",
                                                          "aggregate_unit"};
        if (std::find(standard.begin(), standard.end(), it.key()) != standard.end() || !it->is_number()) continue;
        if (it.key() == "allocs") {
          allocs = it->get<double>();
          row.allocs = showNumber(*allocs);
        } else if (goal.mostBytes && it.key() == goal.mostBytes->second) {
          bytes = it->get<double>();
          row.other += (row.other.empty() ? "" : " ") + it.key() + "=" + showMegabytes(*bytes);
        } else {
          row.other += (row.other.empty() ? "" : " ") + it.key() + "=" + showNumber(it->get<double>());
        }
      }
      row.ns = ns;
      row.wanted = goal;
      row.allocations = allocs;
      row.measuredBytes = bytes;
      rows.push_back(row);
    }
  }

  // Judged after every row is read: a goal may name a benchmark run later.
  for (Row& row : rows) {
    if (row.verdict == "ERROR") continue;
    const Goal& goal = row.wanted;
    bool ok = true;
    bool judged = false;
    if (goal.ns) {
      judged = true;
      ok = ok && row.ns <= *goal.ns;
    }
    if (goal.timesOther) {
      judged = true;
      auto other = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
        // "BM_Floor/manual_time" is BM_Floor too.
        const std::string& name = goal.timesOther->second;
        return (r.name == name || r.name.rfind(name + "/", 0) == 0) && !std::isnan(r.ns);
      });
      if (other == rows.end()) {
        ok = false;
        row.other += (row.other.empty() ? "" : " ") + goal.timesOther->second + " did not run";
      } else {
        ok = ok && row.ns <= goal.timesOther->first * other->ns;
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2fx", row.ns / other->ns);
        row.other += (row.other.empty() ? "" : " ") + std::string(ratio);
      }
    }
    if (goal.mostBytes) {
      judged = true;
      ok = ok && row.measuredBytes && *row.measuredBytes <= goal.mostBytes->first;
      if (!row.measuredBytes) row.other += (row.other.empty() ? "" : " ") + goal.mostBytes->second + " not counted";
    }
    if (goal.noAllocations) {
      judged = true;
      ok = ok && row.allocations && *row.allocations == 0;
    }
    if (judged) {
      row.verdict = ok ? "met" : "MISSED";
      (ok ? met : missed)++;
    }
  }

  if (rows.empty()) {
    std::cerr << "bench_table: no benchmark ran (does the filter match any?)\n";
    return 2;
  }
  Row head{"benchmark", "time", "allocs", "goal", "", "other", NAN, {}, {}, {}};
  std::size_t w[5] = {head.name.size(), head.time.size(), head.allocs.size(), head.goal.size(), 6};
  for (const Row& r : rows) {
    w[0] = std::max(w[0], r.name.size());
    w[1] = std::max(w[1], r.time.size());
    w[2] = std::max(w[2], r.allocs.size());
    w[3] = std::max(w[3], r.goal.size());
  }
  auto print = [&](const Row& r) {
    std::printf("%-*s  %*s  %*s  %-*s  %-*s  %s\n", static_cast<int>(w[0]), r.name.c_str(), static_cast<int>(w[1]),
                r.time.c_str(), static_cast<int>(w[2]), r.allocs.c_str(), static_cast<int>(w[3]), r.goal.c_str(),
                static_cast<int>(w[4]), r.verdict.c_str(), r.other.c_str());
  };
  print(head);
  for (const Row& r : rows) print(r);
  std::printf("\n%d goals met, %d missed\n", met, missed);
  return missed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return printTable(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "bench_table: " << e.what() << "\n";
    return 2;
  }
}
