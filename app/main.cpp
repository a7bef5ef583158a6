// drillsheets: start-up, the event loop and exit.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/build_options.h"
#include "app/control_skin.h"
#include "app/main_window.h"
#include "app/qt_platform.h"
#include "core/file.h"
#include "core/window_layout.h"
#include "frontend/window_buttons.h"

namespace {

// Qt's own dialogs and message boxes (file dialog, Yes/No buttons) speak Chinese, as the
// rest of the window does, whatever the system's language.
void loadChineseQtTexts(QApplication& app, QTranslator& translator) {
  if (translator.load(QStringLiteral("qtbase_zh_CN"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&translator);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTranslator translator;
  loadChineseQtTexts(app, translator);

  drill::MainWindow window;
  drill::QtPlatform platform(window);
  // Sheets go into the folder the program starts in until a file is picked elsewhere.
  drill::WindowState state(platform, drill::startFolder());
  for (drill::ButtonAction& button : drill::buttonActions(
           platform, state,
           {drill::buildOptions::kAuthorContact, drill::buildOptions::kWorksUrl})) {
    window.onClick(button.formName, std::move(button.run));
  }

  drill::applyControlSkin(drill::kWindowSkin);
  window.show();
  // Ends with 0 when the window is closed: closing is not asked about and saves nothing.
  return app.exec();
}
