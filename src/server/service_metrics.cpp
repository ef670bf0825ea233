/*
 * Counts requests per endpoint label and writes the counts out as Prometheus text. Requests are
 * recorded with relaxed atomic additions into one block per label, and render reads the same
 * blocks without stopping them. The label list and its blocks are fixed by the constructor, which
 * is why threads can look them up without a lock. Connection, worker and storage figures are not
 * kept here but come in with each render call.
 */
#include "server/service_metrics.h"

#include <cstdio>

namespace bv::server {
namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

void line(std::string& out, const std::string& name_and_labels, const std::string& value) {
  out += name_and_labels;
  out += ' ';
  out += value;
  out += '\n';
}

// The two comment lines that introduce a metric. They are written once, before its samples.
void help(std::string& out, const char* name, const char* type, const char* text) {
  out += std::string("# HELP ") + name + " " + text + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

ServiceMetrics::ServiceMetrics(std::vector<std::string> labels) : labels_(std::move(labels)) {
  // Held by pointer because atomics can be neither copied nor moved, which a growing vector would
  // need.
  for (std::size_t i = 0; i < labels_.size(); ++i) counts_.push_back(std::make_unique<PerLabel>());
}

void ServiceMetrics::observe(std::size_t label, int status, std::chrono::nanoseconds took) {
  // An index outside the label list is ignored.
  if (label >= counts_.size()) return;
  PerLabel& c = *counts_[label];
  // Status 404 goes to slot 304. A status outside 100 to 599 has no slot, but the request still
  // counts in the latency figures below.
  if (status >= first_status && status < first_status + status_count) {
    c.by_status[static_cast<std::size_t>(status - first_status)].fetch_add(1, std::memory_order_relaxed);
  }
  const double seconds = std::chrono::duration<double>(took).count();
  // Just the first bound that holds the time is raised: 3 ms goes to the 0.005 bucket. A time
  // above 5 seconds fits none and shows up in the total count alone, which render prints as
  // "+Inf".
  for (std::size_t b = 0; b < bucket_bounds.size(); ++b) {
    if (seconds <= bucket_bounds[b]) {
      c.buckets[b].fetch_add(1, std::memory_order_relaxed);
      break;
    }
  }
  c.count.fetch_add(1, std::memory_order_relaxed);
  // A negative duration adds 0, since cast to unsigned it would become a huge number.
  c.sum_ns.fetch_add(static_cast<std::uint64_t>(took.count() > 0 ? took.count() : 0), std::memory_order_relaxed);
}

void ServiceMetrics::repeated(std::size_t label) {
  if (label < counts_.size()) counts_[label]->repeats.fetch_add(1, std::memory_order_relaxed);
}

std::string ServiceMetrics::render(const MetricsGauges& g) const {
  std::string out;
  help(out, "brainvale_http_requests_total", "counter", "Requests answered, by endpoint and HTTP status.");
  for (std::size_t l = 0; l < labels_.size(); ++l) {
    for (int s = 0; s < status_count; ++s) {
      const std::uint64_t n = counts_[l]->by_status[static_cast<std::size_t>(s)].load(std::memory_order_relaxed);
      // Unused statuses are skipped, or each endpoint would print 500 lines.
      if (n == 0) continue;
      line(out, "brainvale_http_requests_total{endpoint=\"" + labels_[l] + "\",status=\"" + std::to_string(first_status + s) + "\"}",
           std::to_string(n));
    }
  }
  help(out, "brainvale_repeated_operations_total", "counter",
       "Operations sent again after they were answered, answered from the ledger, by endpoint.");
  for (std::size_t l = 0; l < labels_.size(); ++l) {
    const std::uint64_t n = counts_[l]->repeats.load(std::memory_order_relaxed);
    if (n > 0) line(out, "brainvale_repeated_operations_total{endpoint=\"" + labels_[l] + "\"}", std::to_string(n));
  }
  help(out, "brainvale_http_request_duration_seconds", "histogram",
       "Time from the end of a request to its answer, by endpoint.");
  for (std::size_t l = 0; l < labels_.size(); ++l) {
    const PerLabel& c = *counts_[l];
    const std::uint64_t count = c.count.load(std::memory_order_relaxed);
    if (count == 0) continue;
    const std::string name = "brainvale_http_request_duration_seconds";
    const std::string endpoint = "endpoint=\"" + labels_[l] + "\"";
    // Prometheus wants each bucket to include the smaller ones, so stored counts 2, 0, 1 are
    // printed as 2, 2, 3.
    std::uint64_t cumulative = 0;
    for (std::size_t b = 0; b < bucket_bounds.size(); ++b) {
      cumulative += c.buckets[b].load(std::memory_order_relaxed);
      line(out, name + "_bucket{" + endpoint + ",le=\"" + number(bucket_bounds[b]) + "\"}", std::to_string(cumulative));
    }
    line(out, name + "_bucket{" + endpoint + ",le=\"+Inf\"}", std::to_string(count));
    // Kept in whole nanoseconds so it can be added atomically, and turned into seconds here.
    line(out, name + "_sum{" + endpoint + "}", number(static_cast<double>(c.sum_ns.load(std::memory_order_relaxed)) / 1e9));
    line(out, name + "_count{" + endpoint + "}", std::to_string(count));
  }
  struct Gauge {
    const char* name;
    const char* type;
    const char* text;
    std::uint64_t value;
  };
  // Single values without labels, printed even when 0. The two store totals are typed as counters
  // because they count events, not a present state.
  const Gauge gauges[] = {
      {"brainvale_http_open_connections", "gauge", "Client connections open now.", g.open_connections},
      {"brainvale_draining", "gauge", "1 while the service drains before it stops.", g.draining ? 1u : 0u},
      {"brainvale_workers", "gauge", "Threads that answer the requests that use the storage.", g.workers},
      {"brainvale_workers_busy", "gauge", "Workers answering a request now.", g.workers_busy},
      {"brainvale_workers_queued", "gauge", "Requests waiting for a worker.", g.workers_queued},
      {"brainvale_store_connections", "gauge", "Storage connections open now.", g.store_connections},
      {"brainvale_store_connections_busy", "gauge", "Storage connections in a transaction now.", g.store_busy},
      {"brainvale_store_commits_total", "counter", "Write transactions committed (a group of writes counts once).",
       g.store_commits},
      {"brainvale_store_writes_total", "counter", "Writes done, committed or failed.", g.store_writes},
  };
  for (const Gauge& gauge : gauges) {
    help(out, gauge.name, gauge.type, gauge.text);
    line(out, gauge.name, std::to_string(gauge.value));
  }
  return out;
}

}  // namespace bv::server
