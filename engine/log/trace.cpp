#include "engine/log/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>

namespace engine::trace {
namespace {

struct State {
  std::ofstream file;
  std::string path;
  bool open = false;
  bool failed = false;
  bool keep = false;
  long long frame = 0;
  double time = 0;
  std::vector<Record> kept;
};

State& Get() {
  static State s;
  return s;
}

// Told once on stderr (not as a log line: that would be written to the trace again); the
// trace stops there, and the run ends with a failure status.
void CheckWritten(State& s) {
  if (s.file) return;
  int err = errno;
  std::cerr << "zentrovo: cannot write the trace file " << s.path << ": "
            << (err ? std::strerror(err) : "write error") << "\n";
  s.failed = true;
  s.open = false;
  s.file.close();
}

}  // namespace

bool Open(const std::string& path, std::string* error) {
  State& s = Get();
  s.file.close();
  s.file.clear();
  s.path = path;
  s.failed = false;
  s.file.open(path, std::ios::out | std::ios::trunc);
  s.open = s.file.is_open();
  if (!s.open && error) *error = "cannot write the trace file " + path;
  return s.open;
}

void Close() {
  State& s = Get();
  if (s.open) {
    s.file.flush();
    CheckWritten(s);
  }
  s.file.close();
  s.open = false;
}

bool Failed() { return Get().failed; }

bool IsOpen() { return Get().open || Get().keep; }

void SetClock(long long frame, double time) {
  Get().frame = frame;
  Get().time = time;
}

void Write(Record record) {
  State& s = Get();
  if (!s.open && !s.keep) return;
  Record out;
  out["f"] = s.frame;
  // Rounded to microseconds so that 1/60 steps read cleanly.
  out["t"] = std::round(s.time * 1e6) / 1e6;
  for (auto& [k, v] : record.items()) out[k] = std::move(v);
  if (s.open) {
    // Texts from files and settings need not be UTF-8; they are kept, with U+FFFD in place
    // of each invalid byte.
    errno = 0;
    s.file << out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    s.file.flush();
    CheckWritten(s);
  }
  if (s.keep) s.kept.push_back(std::move(out));
}

void KeepInMemory(bool keep) { Get().keep = keep; }
const std::vector<Record>& Kept() { return Get().kept; }
void ClearKept() { Get().kept.clear(); }

}  // namespace engine::trace
