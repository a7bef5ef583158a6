#include "app/main_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "app/integer_key_filter.h"
#include "core/codepage.h"
#include "core/texts.h"
#include "core/window_layout.h"

namespace drill {
namespace {

QColor qtColour(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The frame the window manager usually adds; used only to centre the outer window
// before it is shown, when the real frame is not known yet.
constexpr int kFrameWidth = 3;
constexpr int kCaptionHeight = 27;

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setUpWindow();
  createControls();
  setTabStops();
  centreOnScreen();
}

void MainWindow::setUpWindow() {
  setObjectName(QStringLiteral("窗口"));
  setWindowTitle(QString::fromStdString(innerToUtf8(texts::caption)));
  setWindowIcon(QIcon(QStringLiteral(":/icons/drillsheets.png")));
  // Caption, system menu, minimise and close; no maximise, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(drill::kClientWidth, drill::kClientHeight);

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, qtColour(kBlack));
  setPalette(palette);
  setAutoFillBackground(true);
}

void MainWindow::createControls() {
  integerKeys_ = new IntegerKeyFilter(this);

  // In the order of the form, which is also the order of the Tab stops.
  for (const WindowControl& entry : windowControls()) {
    const QRect place(entry.x, entry.y, entry.width, entry.height);
    const QString name = QString::fromUtf8(entry.formName.data(), qsizetype(entry.formName.size()));
    const QString text = QString::fromStdString(innerToUtf8(entry.text));
    switch (entry.kind) {
      case ControlKind::Label:
        addLabel(name, place, text);
        break;
      case ControlKind::EditBox:
      case ControlKind::NumberBox:
        addEditBox(name, place, text, entry.kind == ControlKind::NumberBox);
        break;
      case ControlKind::Button:
        addButton(name, place, text);
        break;
      case ControlKind::OutputBox:
        addOutputBox(name, place, text);
        break;
    }
  }
  auto find = [this]<typename T>(T*& member, const char* name) {
    member = findChild<T*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
  };
  find(标签6, "标签6");
  find(提示编辑框, "提示编辑框");
  find(导入题目, "导入题目");
  find(标签7, "标签7");
  find(生成数编辑框, "生成数编辑框");
  find(说明, "说明");
  find(标签1, "标签1");
  find(题库分隔符, "题库分隔符");
  find(标签2, "标签2");
  find(题标编辑框, "题标编辑框");
  find(标签5, "标签5");
  find(抽提数编辑框, "抽提数编辑框");
  find(标签9, "标签9");
  find(左包裹答案符号, "左包裹答案符号");
  find(标签8, "标签8");
  find(右包裹答案符号, "右包裹答案符号");
  find(样本按钮, "样本按钮");
  find(生成习题, "生成习题");
  find(样本编辑框, "样本编辑框");
  find(标签4, "标签4");
  find(填写格式编辑框, "填写格式编辑框");
  find(核对检查按钮, "核对检查按钮");
  find(核对答案, "核对答案");
}

void MainWindow::onClick(std::string_view formName, std::function<void()> action) {
  auto* button = findChild<QPushButton*>(
      QString::fromUtf8(formName.data(), qsizetype(formName.size())), Qt::FindDirectChildrenOnly);
  if (button != nullptr) QObject::connect(button, &QPushButton::clicked, this, std::move(action));
}

void MainWindow::setTabStops() {
  // Only the controls the table marks take the focus by Tab. The other buttons and the
  // output box still take it by a click, as push buttons and edit boxes do.
  QWidget* previous = nullptr;
  for (const WindowControl& entry : windowControls()) {
    auto* widget = findChild<QWidget*>(
        QString::fromUtf8(entry.formName.data(), qsizetype(entry.formName.size())),
        Qt::FindDirectChildrenOnly);
    if (widget == nullptr || entry.kind == ControlKind::Label) continue;
    if (!entry.tabStop) {
      widget->setFocusPolicy(Qt::ClickFocus);
      continue;
    }
    widget->setFocusPolicy(Qt::StrongFocus);
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

void MainWindow::centreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect outer(0, 0, drill::kClientWidth + 2 * kFrameWidth,
              drill::kClientHeight + kCaptionHeight + kFrameWidth);
  outer.moveCenter(screen->availableGeometry().center());
  // For a top-level widget, move() places the frame's top-left corner.
  move(outer.topLeft());
}

void MainWindow::addLabel(const QString& name, QRect place, const QString& text) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(false);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  const ControlColours colours = *controlColours(ControlKind::Label);
  palette.setColor(QPalette::Window, qtColour(colours.background));
  palette.setColor(QPalette::WindowText, qtColour(colours.text));
  label->setPalette(palette);
}

void MainWindow::addEditBox(const QString& name, QRect place, const QString& text,
                            bool numbersOnly) {
  auto* box = new QLineEdit(text, this);
  box->setObjectName(name);
  box->setGeometry(place);
  box->setAlignment(Qt::AlignCenter);
  box->setCursorPosition(0);
  QPalette palette = box->palette();
  const ControlColours colours = *controlColours(ControlKind::EditBox);
  palette.setColor(QPalette::Base, qtColour(colours.background));
  palette.setColor(QPalette::Text, qtColour(colours.text));
  box->setPalette(palette);
  if (numbersOnly) {
    box->installEventFilter(integerKeys_);
    // An input method would commit characters without key presses the filter can see.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
}

void MainWindow::addButton(const QString& name, QRect place, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setGeometry(place);
  button->setAutoDefault(false);
}

void MainWindow::addOutputBox(const QString& name, QRect place, const QString& text) {
  auto* box = new QPlainTextEdit(this);
  box->setObjectName(name);
  box->setGeometry(place);
  box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  box->setReadOnly(true);
  // Read-only, yet its text can still be selected and copied with mouse or keyboard.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setTabChangesFocus(true);
  QPalette output = box->palette();
  const ControlColours colours = *controlColours(ControlKind::OutputBox);
  output.setColor(QPalette::Base, qtColour(colours.background));
  output.setColor(QPalette::Text, qtColour(colours.text));
  box->setPalette(output);
  // The widget keeps line breaks as "\n".
  box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace drill
