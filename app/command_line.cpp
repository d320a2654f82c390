/*
 * Turns the program's arguments into a ProgramOptions. CLI11 writes most values straight into the
 * fields while it parses; screen sizes and level ranges are first held as text and parsed
 * afterwards. The checks that span several options, and the choice of command, follow once parsing
 * has succeeded. Defaults for size and directories come last, because they depend on what was
 * given and on whether the command made the run headless. A failure can leave the options partly
 * filled, so they count only when ParseCommandLine returns -1.
 */
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "app/program_options.h"
#include "app/version.h"

namespace app {
namespace {

// "nan" and "inf" pass CLI11's number checks, and a run with them would never end.
const CLI::Validator kGameSeconds(
    [](std::string& text) {
      char* end = nullptr;
      double d = std::strtod(text.c_str(), &end);
      // The end test refuses trailing text such as "5s", and an overflow such as "1e400" becomes
      // infinity and fails isfinite.
      bool ok = end && *end == '\0' && std::isfinite(d) && d >= 0 && d <= 1e7;
      return ok ? std::string() : "must be a number of seconds from 0 to 1e7";
    },
    "SECONDS");

// CLI11's own range check prints the whole range of a double (hundreds of digits).
CLI::Validator NotNegative(const std::string& what) {
  return CLI::Validator(
      [what](std::string& value) -> std::string {
        // Only a leading minus is judged here; text such as "abc" passes and is left to the
        // option's own number conversion.
        if (!value.empty() && value[0] == '-') return "takes " + what + ", 0 or more";
        return "";
      },
      "", "NotNegative");
}

// Runs for the main command, autoplay and render with the same ProgramOptions, so an option works
// before or after the subcommand's name. The screen text is separate for each, which lets
// ParseCommandLine prefer the subcommand's value.
void AddRunOptions(CLI::App& cmd, ProgramOptions& o, std::string& screen) {
  cmd.add_flag("--headless", o.headless, "no window and no audio device; fixed 1/60 s frames");
  cmd.add_option("--screen", screen, "screen size in pixels, WxH");
  cmd.add_option("--data-dir", o.dataDir, "persistent data directory");
  cmd.add_option("--cache-dir", o.cacheDir, "temporary cache directory");
  cmd.add_option("--config", o.configFile, "deployment settings (JSON)");
  cmd.add_option("--input", o.inputFile, "scripted input (JSON lines)");
  cmd.add_option("--trace", o.traceFile, "trace output (JSON lines)");
  cmd.add_option("--seconds", o.seconds, "stop after S seconds of game time")->check(kGameSeconds);
  cmd.add_option("--frames", o.frames, "stop after N frames")
      ->check(NotNegative("a whole number of frames"));
  cmd.add_option("--seed", o.seed, "seed of every random choice");
  cmd.add_flag("--unlock-all", o.unlockAll, "mark every level as reached");
  cmd.add_flag("--verbose", o.verbose, "show the game's routine log lines on the terminal");
}

bool ParseScreen(const std::string& s, ProgramOptions& o) {
  std::smatch m;
  // At most five digits a side keeps std::stoi within int. The pattern alone is not enough:
  // "10x500" matches it but fails the minimum of 16.
  static const std::regex re("^([0-9]{2,5})x([0-9]{2,5})$");
  if (!std::regex_match(s, m, re)) return false;
  o.width = std::stoi(m[1]);
  o.height = std::stoi(m[2]);
  return o.width >= 16 && o.height >= 16 && o.width <= 8192 && o.height <= 8192;
}

// A single number stands for a range of one, so "5" gives 5 to 5. "7-5" matches the pattern and is
// refused by the last comparison.
bool ParseLevels(const std::string& s, ProgramOptions& o) {
  std::smatch m;
  static const std::regex range("^([0-9]+)(-([0-9]+))?$");
  if (!std::regex_match(s, m, range)) return false;
  o.firstLevel = std::stoi(m[1]);
  o.lastLevel = m[3].matched ? std::stoi(m[3]) : o.firstLevel;
  return o.firstLevel >= 1 && o.lastLevel <= 96 && o.firstLevel <= o.lastLevel;
}

}  // namespace

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is
  // /home/u/.local/share/zentrovo; without HOME it starts at the current directory.
  std::string base = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
  return base + "/zentrovo";
}

std::string DefaultCacheDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.cache";
  return base + "/zentrovo";
}

// Returns -1 when the options are complete and the program should go on; any other value is an
// exit status, 2 for a usage error.
int ParseCommandLine(int argc, char** argv, ProgramOptions& o) {
  CLI::App cli{"Zentrovo: draw one line, solve the level."};
  cli.set_version_flag("--version", Version());
  std::string screen, levels;
  AddRunOptions(cli, o, screen);

  CLI::App* autoplay = cli.add_subcommand("autoplay", "play every level by drawing its hint");
  std::string apScreen;
  AddRunOptions(*autoplay, o, apScreen);
  autoplay->add_option("--levels", levels, "levels to play, A-B");
  autoplay->add_flag("--robust", o.robust, "also draw the hint shifted and at other speeds");
  autoplay->add_flag("--lazy", o.lazy, "the lazy-player probe: lazy strokes and near misses");
  autoplay->add_flag("--difficulty", o.difficulty,
                     "with --lazy: also each level's measured difficulty and their order");
  // The delimiter splits "3,17" into two entries, and the range check applies to each of them.
  autoplay
      ->add_option("--known-failing", o.knownFailing,
                   "levels the lazy probe reports but does not count (comma-separated)")
      ->delimiter(',')
      ->check(CLI::Range(1, 96));

  CLI::App* render = cli.add_subcommand("render", "write the first frame of a level as a PNG");
  std::string rScreen;
  AddRunOptions(*render, o, rScreen);
  render->add_option("--level", o.level, "level number, 1 to 96");
  render->add_option("--out", o.outFile, "PNG file to write")->required();
  render->add_flag("--hint", o.hint, "show the hint dots");
  render->add_flag("--all", o.renderAll, "one contact sheet of every level");
  render->add_option("--scene", o.sceneFile, "render a scene file instead of a level");

  CLI::App* prefs = cli.add_subcommand("prefs", "read or change the preference store");
  prefs->add_option("--data-dir", o.dataDir, "persistent data directory");
  prefs->add_option("args", o.prefsArgs, "list | get KEY | set KEY VALUE");
  prefs->add_flag("--force", o.force, "set: store the value as given, for any key");

  CLI::App* solution = cli.add_subcommand("solution", "a kept winning stroke as text; replay one");
  // Exactly one of export and verify must be named, so a parsed solution command that is not
  // export is verify.
  solution->require_subcommand(1);
  CLI::App* solutionExport =
      solution->add_subcommand("export", "print a level's best kept solution");
  solutionExport->add_option("--level", o.level, "level number")
      ->required()
      ->check(CLI::Range(1, 96));
  solutionExport->add_option("--data-dir", o.dataDir, "persistent data directory");
  CLI::App* solutionVerify = solution->add_subcommand("verify", "replay a solution headless");
  solutionVerify->add_option("code", o.solutionCode, "the solution's text")->required();

  // The help and version exceptions derive from ParseError, so their handlers must come first;
  // otherwise --help would print as an error and return 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "zentrovo: " << e.what() << " (see zentrovo --help)\n";
    return 2;
  }

  auto bad = [](const std::string& msg) {
    std::cerr << "zentrovo: " << msg << " (see zentrovo --help)\n";
    return 2;
  };
  if (*autoplay) {
    o.command = Command::Autoplay;
    o.headless = true;
    // The subcommand's own --screen wins over one given before its name.
    screen = apScreen.empty() ? screen : apScreen;
    if (!levels.empty()) {
      if (!ParseLevels(levels, o)) return bad("--levels takes A-B with 1 <= A <= B <= 96");
      o.levelsGiven = true;
    }
  } else if (*render) {
    o.command = Command::Render;
    o.headless = true;
    screen = rScreen.empty() ? screen : rScreen;
    // Counts the forms chosen: --level 3 with --all gives 2 and is refused. Level 0 means not
    // given, while -3 or 97 counts as a form and is then caught by the range check.
    int forms = (o.level != 0) + o.renderAll + !o.sceneFile.empty();
    if (forms == 0) return bad("render needs --level N, --all or --scene FILE");
    if (forms > 1) return bad("render takes only one of --level N, --all and --scene FILE");
    if (o.level != 0 && (o.level < 1 || o.level > 96))
      return bad("--level takes a level number from 1 to 96");
    if (o.hint && !o.sceneFile.empty()) return bad("--hint needs --level N or --all");
  } else if (*solution) {
    o.command = Command::Solution;
    o.headless = true;
    o.solutionExport = static_cast<bool>(*solutionExport);
  } else if (*prefs) {
    o.command = Command::Prefs;
    const auto& a = o.prefsArgs;
    // The argument count is tested before a[0] is read, so an empty list is refused without
    // touching it; "set KEY" without a value fails too.
    bool ok = (a.size() == 1 && a[0] == "list") || (a.size() == 2 && a[0] == "get") ||
              (a.size() == 3 && a[0] == "set");
    if (!ok) return bad("prefs takes list, get KEY or set KEY VALUE");
    if (o.force && a[0] != "set") return bad("--force goes with prefs set");
  }
  if (!screen.empty() && !ParseScreen(screen, o))
    return bad("--screen takes WxH, such as 1080x1920");
  // ParseScreen accepts no side under 16, so a width of 0 means no size was given. Both defaults
  // have the same 9:16 shape.
  if (o.width == 0) {
    o.width = o.headless ? 1080 : 540;
    o.height = o.headless ? 1920 : 960;
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.cacheDir.empty()) o.cacheDir = DefaultCacheDir();
  return -1;
}

}  // namespace app
