#include "app/integer_key_filter.h"

#include <QKeyEvent>

namespace drill {
namespace {

// Every typed character other than digits and "-" is refused, invisible ones and halves
// of characters beyond U+FFFF included; only control characters pass, because they are
// the text of Delete (0x7F), Backspace and other editing keys, not typed text.
bool isRefusedCharacter(QChar c) {
  return c.category() != QChar::Other_Control && !(c >= u'0' && c <= u'9') && c != u'-';
}

}  // namespace

bool IntegerKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);

  const auto* key = static_cast<QKeyEvent*>(event);
  // With Ctrl, Alt or Meta held a key is a command (Ctrl+V pastes), not a typed character.
  constexpr Qt::KeyboardModifiers kCommand =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (key->modifiers() & kCommand) return false;

  const QString text = key->text();
  for (QChar c : text) {
    if (isRefusedCharacter(c)) return true;  // swallowed: the box never sees it
  }
  return false;
}

}  // namespace drill
