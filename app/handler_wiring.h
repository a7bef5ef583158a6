// Which handler each button of the main window runs.
#pragma once

#include <string>

#include "core/picked_folder.h"
#include "core/platform.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"

namespace drill {

class MainWindow;

// The about box's build-time settings: the author's contact number (decimal digits)
// and the address of the page that lists the author's other works.
struct AboutSettings {
  std::string contact;
  std::string worksUrl;
};

// What a window keeps between clicks: the folder sheets go to, the imported bank and
// the random source.
struct WindowState {
  explicit WindowState(Platform& platform, FileName startFolder)
      : folder(std::move(startFolder)), random([&platform] { return platform.tickCount(); }) {}
  PickedFolder folder;
  GenerationState generation;
  RandomSource random;
};

// Connects the six buttons' clicks to their handlers. Every reference must outlive the
// window's buttons; each click runs its handler to the end on the UI thread.
void connectHandlers(MainWindow& window, Platform& platform, WindowState& state,
                     AboutSettings about);

}  // namespace drill
