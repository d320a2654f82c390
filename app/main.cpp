// zentrovo: play, autoplay every level by its hint, render a level, edit the preferences, or
// export and verify a kept solution.
#include <iostream>

#include "app/autoplay_command.h"
#include "app/game_session.h"
#include "app/prefs_command.h"
#include "app/program_options.h"
#include "app/render_command.h"
#include "app/solution_command.h"
#include "engine/log/log.h"
#include "engine/scene/resources.h"

int main(int argc, char** argv) {
  app::ProgramOptions options;
  int status = app::ParseCommandLine(argc, argv, options);
  if (status >= 0) return status;
  // The game's routine lines ("Load 03") are for the trace and the log file; the terminal
  // gets warnings and errors unless asked for more.
  engine::log::SetInfoOnStderr(options.verbose);
  std::string why;
  if (options.command != app::Command::Prefs && !engine::Resources::FindAssetDir(&why)) {
    std::cerr << "zentrovo: " << why << "\n";
    return 1;
  }
  switch (options.command) {
    case app::Command::Autoplay:
      return app::RunAutoplay(options);
    case app::Command::Render:
      return app::RunRender(options);
    case app::Command::Prefs:
      return app::RunPrefsCommand(options);
    case app::Command::Solution:
      return app::RunSolutionCommand(options);
    case app::Command::Play:
    default:
      return app::RunPlay(options);
  }
}
