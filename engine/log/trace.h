#pragma once
// The trace: one JSON record per line, each stamped with the frame number `f` and the game
// time `t` of the frame it was written in.
#include <nlohmann/json.hpp>
#include <string>

namespace engine::trace {

using Record = nlohmann::ordered_json;

/// Opens (truncates) the trace file. False with a message when it cannot be written.
bool Open(const std::string& path, std::string* error);
void Close();
bool IsOpen();
/// True once a record could not be written (told once on stderr; the trace stopped).
bool Failed();

/// The frame stamp of the following records; set by the frame loop.
void SetClock(long long frame, double time);

/// Writes `record` with `f` and `t` in front. Does nothing when no trace is open.
void Write(Record record);

/// Records written since Open, kept in memory too when enabled (tests read them back).
void KeepInMemory(bool keep);
const std::vector<Record>& Kept();
void ClearKept();

}  // namespace engine::trace
