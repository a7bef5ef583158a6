// Integer-only typing for an edit box.
#pragma once

#include <QObject>

namespace drill {

// Refuses the typed characters numberBoxRefuses names (core/window_layout.h). Control
// keys (Backspace, Delete, arrows, Tab) and shortcuts such as Ctrl+V pass, so pasted text
// reaches the box unfiltered; nothing is checked or normalised afterwards.
// Installed as an event filter rather than a validator, because a validator would also
// reject pasted text and rewrite the box when it loses the focus.
class IntegerKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace drill
