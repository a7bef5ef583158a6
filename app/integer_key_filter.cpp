#include "app/integer_key_filter.h"

#include <QKeyEvent>

#include "core/window_layout.h"

namespace drill {

bool IntegerKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);

  const auto* key = static_cast<QKeyEvent*>(event);
  // With Ctrl, Alt or Meta held a key is a command (Ctrl+V pastes), not a typed character.
  constexpr Qt::KeyboardModifiers kCommand =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (key->modifiers() & kCommand) return false;

  const QString text = key->text();
  for (QChar c : text) {
    if (numberBoxRefuses(c.unicode())) return true;  // swallowed: the box never sees it
  }
  return false;
}

}  // namespace drill
