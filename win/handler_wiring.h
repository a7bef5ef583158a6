// Which handler each button of the Windows window runs.
#pragma once

#include <string>

#include "core/picked_folder.h"
#include "core/platform.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "win/main_window.h"

namespace drill {

// What the window keeps between clicks: the folder sheets go to, the imported bank and
// the random source (its clock is the platform's tick count).
struct WindowState {
  WindowState(Platform& platform, FileName startFolder)
      : folder(std::move(startFolder)), random([&platform] { return platform.tickCount(); }) {}
  PickedFolder folder;
  GenerationState generation;
  RandomSource random;
};

// Gives the six buttons their handlers. `platform` and `state` must outlive the window;
// `contact` and `worksUrl` are the about box's build-time settings.
void connectHandlers(MainWindow& window, Platform& platform, WindowState& state,
                     std::string contact, std::string worksUrl);

}  // namespace drill
