// The main window: its controls as a table, the window's own properties, integer-only
// typing and the Tab stops.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <set>

#include "core/codepage.h"
#include "core/window_layout.h"
#include "tests/app/gui_test_support.h"

namespace drill {
namespace {

using testing::qs;

const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

enum class Kind { kLabel, kEditBox, kButton, kOutputBox };

struct ControlCase {
  const char* name;
  Kind kind;
  QRect place;
  const char* text;  // UTF-8
  bool tabStop;
};

constexpr const char* kOutputDefault =
    "如果取题数小于载入文本题目总数,则随机抽题生成.\n"
    "防止作弊,每次生成都会自动打乱题目顺序及其答案.\n"
    "直接核对识别选项答案,可对不同打乱习题经行核对.\n";

const ControlCase kControls[] = {
    {"标签6", Kind::kLabel, {1, 1, 90, 24}, "操作提示:", false},
    {"提示编辑框", Kind::kEditBox, {94, 1, 82, 24}, "未导入题库", true},
    {"导入题目", Kind::kButton, {177, 1, 110, 24}, "导入题目", false},
    {"标签7", Kind::kLabel, {289, 1, 50, 24}, "生成数:", false},
    {"生成数编辑框", Kind::kEditBox, {341, 1, 30, 24}, "1", true},
    {"说明", Kind::kButton, {374, 1, 33, 165}, "说明", true},
    {"标签1", Kind::kLabel, {1, 30, 90, 24}, "题目分隔符:", false},
    {"题库分隔符", Kind::kEditBox, {93, 30, 40, 24}, "//", true},
    {"标签2", Kind::kLabel, {135, 30, 40, 24}, "题标:", false},
    {"题标编辑框", Kind::kEditBox, {177, 30, 110, 24}, "A:,B:,C:,D:", true},
    {"标签5", Kind::kLabel, {289, 30, 50, 24}, "取题数:", false},
    {"抽提数编辑框", Kind::kEditBox, {341, 30, 30, 24}, "30", true},
    {"标签9", Kind::kLabel, {1, 59, 90, 24}, "包裹答案符号:", false},
    {"左包裹答案符号", Kind::kEditBox, {93, 59, 40, 24}, "(", true},
    {"标签8", Kind::kLabel, {135, 59, 40, 24}, "答案", false},
    {"右包裹答案符号", Kind::kEditBox, {178, 59, 40, 24}, ")", true},
    {"样本按钮", Kind::kButton, {220, 59, 70, 24}, "生成样本", false},
    {"生成习题", Kind::kButton, {292, 59, 80, 24}, "生成习题", false},
    {"样本编辑框", Kind::kOutputBox, {1, 88, 370, 50}, kOutputDefault, false},
    {"标签4", Kind::kLabel, {1, 142, 70, 24}, "答题格式:", false},
    {"填写格式编辑框", Kind::kEditBox, {73, 142, 115, 24}, "A,B,C,D", true},
    {"核对检查按钮", Kind::kButton, {190, 142, 90, 24}, "检查核对识别", false},
    {"核对答案", Kind::kButton, {282, 142, 90, 24}, "进行核对答案", false},
    {"导入名单", Kind::kButton, {1, 171, 110, 24}, "导入名单", false},
    {"打印", Kind::kButton, {113, 171, 80, 24}, "打印", false},
    {"课堂练习", Kind::kButton, {195, 171, 90, 24}, "课堂练习", false},
};

// The control table the window is laid out from holds the form above, entry by entry.
TEST(MainWindowTest, ControlTableHoldsTheForm) {
  const std::span<const WindowControl> table = windowControls();
  ASSERT_EQ(table.size(), std::size(kControls));
  for (size_t i = 0; i < table.size(); ++i) {
    const ControlCase& c = kControls[i];
    const WindowControl& entry = table[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entry.formName, std::string_view(c.name));
    EXPECT_EQ(QRect(entry.x, entry.y, entry.width, entry.height), c.place);
    EXPECT_EQ(qs(innerToUtf8(entry.text)),
              QString(qs(c.text)).replace(u'\n', QStringLiteral("\r\n")));
    EXPECT_EQ(entry.tabStop, c.tabStop);
    switch (c.kind) {
      case Kind::kLabel:
        EXPECT_EQ(entry.kind, ControlKind::Label);
        break;
      case Kind::kEditBox:
        EXPECT_TRUE(entry.kind == ControlKind::EditBox || entry.kind == ControlKind::NumberBox);
        EXPECT_EQ(entry.kind == ControlKind::NumberBox,
                  std::string_view(c.name) == "生成数编辑框" ||
                      std::string_view(c.name) == "抽提数编辑框");
        break;
      case Kind::kButton:
        EXPECT_EQ(entry.kind, ControlKind::Button);
        break;
      case Kind::kOutputBox:
        EXPECT_EQ(entry.kind, ControlKind::OutputBox);
        break;
    }
    EXPECT_EQ(entry.control.has_value(), c.kind == Kind::kEditBox || c.kind == Kind::kOutputBox);
  }
}

TEST(MainWindowTest, ControlsStandAtTheirPlacesWithTheirTextsAndLooks) {
  MainWindow window;
  // Exactly the controls of the table, none more.
  EXPECT_EQ(window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size() +
                window.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size() +
                window.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size() +
                window.findChildren<QPlainTextEdit*>(Qt::FindDirectChildrenOnly).size(),
            std::size(kControls));

  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
    auto* widget = window.findChild<QWidget*>(qs(c.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), c.place);
    EXPECT_TRUE(window.rect().contains(widget->geometry()));
    EXPECT_EQ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus, c.tabStop);

    switch (c.kind) {
      case Kind::kLabel: {
        auto* label = qobject_cast<QLabel*>(widget);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), qs(c.text));
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(label->wordWrap());
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
        EXPECT_GT(label->frameWidth(), 0);
        EXPECT_TRUE(label->autoFillBackground());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), kRed);
        EXPECT_EQ(label->palette().color(QPalette::Window), kBlack);
        break;
      }
      case Kind::kEditBox: {
        auto* box = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), qs(c.text));
        EXPECT_EQ(box->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(box->isReadOnly());
        EXPECT_TRUE(box->hasFrame());
        EXPECT_EQ(box->palette().color(QPalette::Text), kYellow);
        EXPECT_EQ(box->palette().color(QPalette::Base), kBlack);
        break;
      }
      case Kind::kButton: {
        auto* button = qobject_cast<QPushButton*>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), qs(c.text));
        break;
      }
      case Kind::kOutputBox: {
        auto* box = qobject_cast<QPlainTextEdit*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->toPlainText(), qs(c.text));
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(box->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(box->palette().color(QPalette::Text), kBlack);
        EXPECT_EQ(box->palette().color(QPalette::Base), kWhite);
        break;
      }
    }
  }
}

TEST(MainWindowTest, WindowIsFixedBlackCentredAndCarriesItsCaptionAndIcon) {
  MainWindow window;
  EXPECT_EQ(window.windowTitle(), qs("生成打乱习题,自动判断核对习题对错。"));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.size(), QSize(drill::kClientWidth, drill::kClientHeight));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.palette().color(QPalette::Window), kBlack);
  EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(48, 48)));

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  const QPoint offset = window.frameGeometry().center() - screenCentre;
  // Centred up to the window manager's frame, which is not known before showing.
  EXPECT_LE(offset.manhattanLength(), 30) << offset.x() << "," << offset.y();

  // Minimising and restoring keep the texts.
  window.showMinimized();
  window.showNormal();
  EXPECT_EQ(window.提示编辑框->text(), qs("未导入题库"));
  EXPECT_EQ(window.size(), QSize(drill::kClientWidth, drill::kClientHeight));
}

TEST(MainWindowTest, NumberBoxesRefuseTypedNonDigitsButTakeEditingKeysAndPastes) {
  MainWindow window;
  using Action = std::function<void(QLineEdit*)>;
  // One key press per character, carrying the character as typed text (QTest::keyClicks
  // would drop characters outside Latin-1).
  auto type = [](const char* utf8) {
    return [=](QLineEdit* box) {
      for (const char32_t u : qs(utf8).toUcs4()) {
        const auto code = u < 0x80 ? Qt::Key(QChar(u).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, box, code, QString::fromUcs4(&u, 1), Qt::NoModifier);
      }
    };
  };
  auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [=](QLineEdit* box) { QTest::keyClick(box, k, m); };
  };
  // A key with the text the X server gives it (Delete carries DEL, 0x7F; Backspace BS).
  auto keyWithText = [](Qt::Key k, char16_t text) {
    return [=](QLineEdit* box) {
      QTest::sendKeyEvent(QTest::Click, box, k, QString(QChar(text)), Qt::NoModifier);
    };
  };
  auto home = [](Action then) {
    return [=](QLineEdit* box) {
      box->home(false);
      then(box);
    };
  };
  auto paste = [](const char* utf8) {
    return [=](QLineEdit* box) {
      QGuiApplication::clipboard()->setText(qs(utf8));
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
  };
  struct Case {
    const char* what;
    QLineEdit* box;
    const char* before;
    Action action;
    const char* after;
  };
  const Case cases[] = {
      {"a letter is refused", window.生成数编辑框, "1", type("a"), "1"},
      {"digits and minus are taken", window.生成数编辑框, "1", type("2-0"), "12-0"},
      {"space and punctuation are refused", window.抽提数编辑框, "30", type(" .+x"), "30"},
      {"a Chinese character is refused", window.抽提数编辑框, "30", type("中"), "30"},
      {"Backspace works", window.抽提数编辑框, "30", key(Qt::Key_Backspace), "3"},
      {"Backspace with its text works", window.生成数编辑框, "12",
       keyWithText(Qt::Key_Backspace, 8), "1"},
      {"Delete works", window.抽提数编辑框, "30", home(key(Qt::Key_Delete)), "0"},
      {"Delete with its text works", window.抽提数编辑框, "30",
       home(keyWithText(Qt::Key_Delete, 0x7f)), "0"},
      {"Delete works in the other box", window.生成数编辑框, "12",
       home(keyWithText(Qt::Key_Delete, 0x7f)), "2"},
      {"a letter is refused in the other box", window.抽提数编辑框, "30", type("b"), "30"},
      {"a full-width digit is refused", window.生成数编辑框, "1", type("１"), "1"},
      {"a character beyond the BMP is refused", window.生成数编辑框, "1", type("\U0001F600"), "1"},
      {"an invisible format character is refused", window.抽提数编辑框, "30", type("\u200B"), "30"},
      {"a lone minus stays as typed", window.生成数编辑框, "", type("-"), "-"},
      {"a paste is not filtered", window.抽提数编辑框, "30", paste("ab"), "30ab"},
      {"plain boxes take letters", window.题库分隔符, "//", type("a"), "//a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.box->setText(qs(c.before));
    c.box->end(false);
    c.action(c.box);
    EXPECT_EQ(c.box->text(), qs(c.after));
    // Leaving the box normalises nothing.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(c.box, &out);
    EXPECT_EQ(c.box->text(), qs(c.after));
  }
}

TEST(MainWindowTest, TabStopsOnlyAtTheEditBoxesAndTheAboutButton) {
  MainWindow window;
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  const QString cycle[] = {qs("生成数编辑框"),   qs("说明"),           qs("题库分隔符"),
                           qs("题标编辑框"),     qs("抽提数编辑框"),   qs("左包裹答案符号"),
                           qs("右包裹答案符号"), qs("填写格式编辑框"), qs("提示编辑框")};
  window.提示编辑框->setFocus(Qt::OtherFocusReason);
  for (const QString& expected : cycle) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), expected);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), qs("填写格式编辑框"));

  // From a control that took the focus by a click, Tab still lands on a tab stop.
  const std::set<QString> stops(std::begin(cycle), std::end(cycle));
  for (QWidget* clicked :
       {static_cast<QWidget*>(window.样本编辑框), static_cast<QWidget*>(window.导入题目)}) {
    SCOPED_TRACE(clicked->objectName().toStdString());
    clicked->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(stops.count(QApplication::focusWidget()->objectName()));
  }
}

}  // namespace
}  // namespace drill
