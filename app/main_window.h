// The one window of the program: its controls, their places, default texts and looks.
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace drill {

class IntegerKeyFilter;

// A fixed-size window laid out from the control table (core/window_layout.h), centred on the screen
// when it is built. Every control carries its form name as its Qt object name. The window handles
// no events of its own: the buttons are wired to their handlers from outside (see
// frontend/window_buttons.h).
class MainWindow : public QWidget {
 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // `action` runs, to its end on the UI thread, each time the button with this form name
  // (UTF-8, e.g. "生成习题") is clicked.
  void onClick(std::string_view formName, std::function<void()> action);

  // The controls, owned by the window.
  QLabel* 标签6 = nullptr;
  QLineEdit* 提示编辑框 = nullptr;
  QPushButton* 导入题目 = nullptr;
  QLabel* 标签7 = nullptr;
  QLineEdit* 生成数编辑框 = nullptr;
  QPushButton* 说明 = nullptr;
  QLabel* 标签1 = nullptr;
  QLineEdit* 题库分隔符 = nullptr;
  QLabel* 标签2 = nullptr;
  QLineEdit* 题标编辑框 = nullptr;
  QLabel* 标签5 = nullptr;
  QLineEdit* 抽提数编辑框 = nullptr;
  QLabel* 标签9 = nullptr;
  QLineEdit* 左包裹答案符号 = nullptr;
  QLabel* 标签8 = nullptr;
  QLineEdit* 右包裹答案符号 = nullptr;
  QPushButton* 样本按钮 = nullptr;
  QPushButton* 生成习题 = nullptr;
  QPlainTextEdit* 样本编辑框 = nullptr;
  QLabel* 标签4 = nullptr;
  QLineEdit* 填写格式编辑框 = nullptr;
  QPushButton* 核对检查按钮 = nullptr;
  QPushButton* 核对答案 = nullptr;

 private:
  void setUpWindow();
  void createControls();
  void setTabStops();
  void centreOnScreen();

  void addLabel(const QString& name, QRect place, const QString& text);
  void addEditBox(const QString& name, QRect place, const QString& text, bool numbersOnly);
  void addButton(const QString& name, QRect place, const QString& text);
  void addOutputBox(const QString& name, QRect place, const QString& text);

  IntegerKeyFilter* integerKeys_ = nullptr;
};

}  // namespace drill
