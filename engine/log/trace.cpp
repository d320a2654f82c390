#include "engine/log/trace.h"

#include <cmath>
#include <fstream>

namespace engine::trace {
namespace {

struct State {
  std::ofstream file;
  bool open = false;
  bool keep = false;
  long long frame = 0;
  double time = 0;
  std::vector<Record> kept;
};

State& Get() {
  static State s;
  return s;
}

}  // namespace

bool Open(const std::string& path, std::string* error) {
  State& s = Get();
  s.file.close();
  s.file.open(path, std::ios::out | std::ios::trunc);
  s.open = s.file.is_open();
  if (!s.open && error) *error = "cannot write the trace file " + path;
  return s.open;
}

void Close() {
  State& s = Get();
  s.file.close();
  s.open = false;
}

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
    s.file << out.dump() << '\n';
    s.file.flush();
  }
  if (s.keep) s.kept.push_back(std::move(out));
}

void KeepInMemory(bool keep) { Get().keep = keep; }
const std::vector<Record>& Kept() { return Get().kept; }
void ClearKept() { Get().kept.clear(); }

}  // namespace engine::trace
