// The Qt desktop services behind the handlers, driven against a real window offscreen.
#include "app/qt_platform.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "core/window_layout.h"
#include "tests/app/gui_test_support.h"

namespace drill {
namespace {

using testing::gbkText;
using testing::OnceVisible;
using testing::qs;
using testing::UrlRecorder;

class QtPlatformTest : public ::testing::Test {
 protected:
  MainWindow window_;
  QtPlatform platform_{window_};
};

TEST_F(QtPlatformTest, ControlTextsStartAtTheirDefaultsAndRoundTripInCodePage936) {
  window_.show();
  QApplication::setActiveWindow(&window_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  window_.题标编辑框->setFocus();

  struct Case {
    Control control;
    const char* defaultText;  // UTF-8, CR LF as the handlers see it
    const char* newText;
  };
  const Case cases[] = {
      {Control::提示编辑框, "未导入题库", "生成完毕1"},
      {Control::生成数编辑框, "1", ""},
      {Control::题库分隔符, "//", "＃"},
      {Control::题标编辑框, "A:,B:,C:,D:", "甲:,乙:"},
      {Control::抽提数编辑框, "30", "933"},
      {Control::左包裹答案符号, "(", "（"},
      {Control::右包裹答案符号, ")", "】"},
      {Control::样本编辑框,
       "如果取题数小于载入文本题目总数,则随机抽题生成.\r\n"
       "防止作弊,每次生成都会自动打乱题目顺序及其答案.\r\n"
       "直接核对识别选项答案,可对不同打乱习题经行核对.\r\n",
       "第一行\r\n\r\n第三行"},
      {Control::填写格式编辑框, "A,B,C,D", "€a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultText);
    EXPECT_EQ(platform_.getControlText(c.control), gbkText(c.defaultText));
    platform_.setControlText(c.control, gbkText(c.newText));
    EXPECT_EQ(platform_.getControlText(c.control), gbkText(c.newText));
    EXPECT_EQ(QApplication::focusWidget(), window_.题标编辑框);  // writing moves no focus
  }
  // In the output box a CR LF is a line break, not two characters.
  EXPECT_EQ(window_.样本编辑框->document()->blockCount(), 3);
}

TEST_F(QtPlatformTest, AppendAddsExactlyTheTextAtTheEndAndScrollsToIt) {
  const Text before = platform_.getControlText(Control::样本编辑框);
  platform_.appendToEditBox(Control::样本编辑框, gbkText("第一"));
  platform_.appendToEditBox(Control::样本编辑框, gbkText("第二\r\n"));
  platform_.appendToEditBox(Control::样本编辑框, "");
  EXPECT_EQ(platform_.getControlText(Control::样本编辑框),
            before + gbkText("第一") + gbkText("第二\r\n"));
  EXPECT_TRUE(window_.样本编辑框->isReadOnly());

  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  for (int i = 0; i < 20; ++i) platform_.appendToEditBox(Control::样本编辑框, "line\r\n");
  QApplication::processEvents();
  QPlainTextEdit* box = window_.样本编辑框;
  EXPECT_GT(box->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(box->textCursor().atEnd());
  EXPECT_TRUE(box->viewport()->rect().contains(box->cursorRect()));
}

TEST_F(QtPlatformTest, MessageBoxShowsItsIconButtonsAndModalityAndGivesTheAnswer) {
  struct Case {
    MessageIcon icon;
    MessageButtons buttons;
    Modality modality;
    const char* title;  // UTF-8; empty: left out
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon shownIcon;
    bool onTop;
    QMessageBox::StandardButton clicked;
    MessageAnswer answer;
  };
  const auto yesNo = QMessageBox::Yes | QMessageBox::No;
  const Case cases[] = {
      {MessageIcon::Information, MessageButtons::YesNo, Modality::System, "作者QQ10000", yesNo,
       QMessageBox::Yes, QMessageBox::Information, true, QMessageBox::Yes, MessageAnswer::Yes},
      {MessageIcon::Information, MessageButtons::YesNo, Modality::System, "作者QQ10000", yesNo,
       QMessageBox::Yes, QMessageBox::Information, true, QMessageBox::No, MessageAnswer::No},
      {MessageIcon::Error, MessageButtons::Ok, Modality::System, "错误", QMessageBox::Ok,
       QMessageBox::Ok, QMessageBox::Critical, true, QMessageBox::Ok, MessageAnswer::Ok},
      {MessageIcon::None, MessageButtons::Ok, Modality::Application, "", QMessageBox::Ok,
       QMessageBox::Ok, QMessageBox::NoIcon, false, QMessageBox::Ok, MessageAnswer::Ok},
      {MessageIcon::Warning, MessageButtons::YesNo, Modality::Application, "t", yesNo,
       QMessageBox::Yes, QMessageBox::Warning, false, QMessageBox::No, MessageAnswer::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "buttons " << static_cast<int>(c.buttons) << ", clicked " << c.clicked);
    std::optional<QString> title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* expectedDefault = nullptr;
    bool onTop = false, owned = true;
    OnceVisible<QMessageBox> answer([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      buttons = box->standardButtons();
      icon = box->icon();
      modality = box->windowModality();
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      owned = box->parentWidget() != nullptr;
      defaultButton = box->defaultButton();
      expectedDefault = box->button(c.defaultButton);
      box->button(c.clicked)->click();
    });
    const MessageAnswer got =
        platform_.messageBox(gbkText("消息"), gbkText(c.title), c.icon, c.buttons, c.modality);
    ASSERT_TRUE(answer.fired());
    EXPECT_EQ(got, c.answer);
    EXPECT_EQ(*title, qs(*c.title ? c.title : "信息："));
    EXPECT_EQ(*text, qs("消息"));
    EXPECT_EQ(buttons, c.shown);
    EXPECT_EQ(icon, c.shownIcon);
    EXPECT_EQ(modality, Qt::ApplicationModal);  // the main window takes no clicks meanwhile
    EXPECT_EQ(onTop, c.onTop);
    EXPECT_FALSE(owned);
    EXPECT_NE(defaultButton, nullptr);
    EXPECT_EQ(defaultButton, expectedDefault);  // Return chooses the first button
  }
}

TEST(NameFiltersTest, FiltersBecomeQtNameFilters) {
  struct Case {
    const char* name;
    std::vector<FileFilter> filters;
    QStringList expected;
  };
  const Case cases[] = {
      {"the dialogs' own",
       {{gbkText("文本文件(*.txt)"), "*.txt"}, {gbkText("所有文件(*.*)"), "*.*"}},
       {qs("文本文件(*.txt) (*.txt)"), qs("所有文件(*.*) (*)")}},
      {"several patterns", {{"Texts", "*.txt;*.log"}}, {qs("Texts (*.txt *.log)")}},
      {"blanks around patterns", {{"Texts", " *.txt ; *.*"}}, {qs("Texts (*.txt *)")}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nameFilters(c.filters), c.expected);
  }
}

constexpr const char* kPrompt = "需打乱题库文本文件,取消为默认.";

std::vector<FileFilter> textFilters() {
  return {{gbkText("文本文件(*.txt)"), "*.txt"}, {gbkText("所有文件(*.*)"), "*.*"}};
}

// A folder with files in it for the dialogs, inside a name that is not plain ASCII.
struct DialogFolder {
  QTemporaryDir root;
  QString path = root.filePath(qs("题库 目录"));

  explicit DialogFolder(const QStringList& files) {
    EXPECT_TRUE(root.isValid());
    EXPECT_TRUE(QDir().mkpath(path));
    for (const QString& name : files) {
      QFile file(QDir(path).filePath(name));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  FileName name() const { return FileName::fromNative(QFile::encodeName(path).toStdString()); }
  std::string native(const QString& file) const {
    return QFile::encodeName(QFileInfo(QDir(path).filePath(file)).absoluteFilePath()).toStdString();
  }
};

// Cancelled, both dialogs give nothing, whatever path Qt's dialog would still report.
TEST_F(QtPlatformTest, CancellingAFileDialogGivesNothing) {
  DialogFolder folder({qs("a.txt")});
  struct Case {
    const char* how;
    bool several;
    std::function<void(QFileDialog*)> cancel;
  };
  const Case cases[] = {
      {"Escape", false, [](QFileDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }},
      {"close box", false, [](QFileDialog* d) { d->close(); }},
      {"Escape, several files", true,
       [](QFileDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    bool stayedOpenOnMissingName = false;
    QString shownName, shownFolder;
    QStringList filters;
    QString selectedFilter;
    std::optional<QFileDialog::FileMode> mode;
    bool qtsOwn = false;
    Qt::WindowModality modality = Qt::NonModal;
    OnceVisible<QFileDialog> dialogOpened([&](QFileDialog* dialog) {
      auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      shownName = nameBox->text();
      shownFolder = dialog->directory().canonicalPath();
      filters = dialog->nameFilters();
      selectedFilter = dialog->selectedNameFilter();
      mode = dialog->fileMode();
      qtsOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
      modality = dialog->windowModality();
      // Open with the prompt still in the box: no such file, so the dialog stays.
      OnceVisible<QMessageBox> notFound([](QMessageBox* box) { box->accept(); }, 500);
      QTest::keyClick(nameBox, Qt::Key_Return);
      QTest::qWait(50);
      stayedOpenOnMissingName = dialog->isVisible();
      c.cancel(dialog);
    });

    bool nothing = false;
    if (c.several) {
      nothing =
          platform_.showOpenFilesDialog(gbkText(kPrompt), textFilters(), folder.name()).empty();
    } else {
      nothing = !platform_.showOpenFileDialog(gbkText(kPrompt), textFilters(), folder.name());
    }
    ASSERT_TRUE(dialogOpened.fired());
    EXPECT_TRUE(nothing);
    EXPECT_EQ(shownName, qs(kPrompt));
    EXPECT_EQ(shownFolder, QDir(folder.path).canonicalPath());
    EXPECT_EQ(filters, nameFilters(textFilters()));
    EXPECT_EQ(selectedFilter, qs("文本文件(*.txt)"));  // the first filter, as shown
    EXPECT_EQ(mode, c.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    EXPECT_TRUE(qtsOwn);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_TRUE(stayedOpenOnMissingName);
  }
}

TEST_F(QtPlatformTest, ConfirmingAFileGivesItsAbsolutePathAndLeavesTheCurrentFolder) {
  DialogFolder folder({qs("题库.txt")});
  const QString before = QDir::currentPath();
  struct Case {
    const char* how;
    QString typed;
  };
  const Case cases[] = {
      {"name in the dialog's folder", qs("题库.txt")},
      {"absolute path", QDir(folder.path).filePath(qs("题库.txt"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    OnceVisible<QFileDialog> confirm([&](QFileDialog* dialog) {
      auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      nameBox->setText(c.typed);
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
    const std::optional<FileName> result =
        platform_.showOpenFileDialog(gbkText(kPrompt), textFilters(), folder.name());
    ASSERT_TRUE(confirm.fired());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->native(), folder.native(qs("题库.txt")));
    // Nothing depends on the working directory, and no dialog changes it.
    EXPECT_EQ(QDir::currentPath(), before);
  }
}

// Several files are chosen as Qt's dialog takes them: quoted names in its folder.
TEST_F(QtPlatformTest, SeveralFilesComeInTheOrderTheDialogGivesThem) {
  DialogFolder folder({qs("甲.txt"), qs("b.txt"), qs("c d.txt")});
  struct Case {
    const char* typed;  // UTF-8
    std::vector<QString> files;
  };
  const Case cases[] = {
      {"\"甲.txt\" \"b.txt\" \"c d.txt\"", {qs("甲.txt"), qs("b.txt"), qs("c d.txt")}},
      {"\"c d.txt\" \"甲.txt\"", {qs("c d.txt"), qs("甲.txt")}},
      {"b.txt", {qs("b.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OnceVisible<QFileDialog> confirm([&](QFileDialog* dialog) {
      auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      nameBox->setText(qs(c.typed));
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
    const std::vector<FileName> result =
        platform_.showOpenFilesDialog(gbkText("读入习题"), textFilters(), folder.name());
    ASSERT_TRUE(confirm.fired());
    std::vector<std::string> expected;
    for (const QString& file : c.files) expected.push_back(folder.native(file));
    std::vector<std::string> got;
    for (const FileName& name : result) got.push_back(name.native());
    EXPECT_EQ(got, expected);
  }
}

// Every edit box the handlers address is the widget of that form name in the table.
TEST_F(QtPlatformTest, EachControlIsTheWidgetOfItsFormName) {
  int addressed = 0;
  for (const WindowControl& entry : windowControls()) {
    if (!entry.control) continue;
    SCOPED_TRACE(std::string(entry.formName));
    ++addressed;
    const std::string marker = "#" + std::to_string(addressed);
    platform_.setControlText(*entry.control, marker);
    QWidget* widget = window_.findChild<QWidget*>(qs(entry.formName));
    ASSERT_NE(widget, nullptr);
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
      EXPECT_EQ(box->text(), qs(marker));
    } else {
      auto* output = qobject_cast<QPlainTextEdit*>(widget);
      ASSERT_NE(output, nullptr);
      EXPECT_EQ(output->toPlainText(), qs(marker));
    }
    EXPECT_EQ(platform_.getControlText(*entry.control), marker);
  }
  EXPECT_EQ(addressed, 9);  // every Control
}

TEST_F(QtPlatformTest, ClipboardReceivesTheTextAsUnicode) {
  EXPECT_TRUE(platform_.setClipboardText(gbkText("太阳//月亮")));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), qs("太阳//月亮"));
}

TEST_F(QtPlatformTest, DocumentsAndPagesOpenThroughDesktopServices) {
  UrlRecorder recorder({QStringLiteral("file"), QStringLiteral("https")});
  const std::string sheet = "/tmp/作业 #1/打乱的习题[1].txt";

  struct Case {
    const char* what;
    std::function<bool()> open;
    QUrl expected;
  };
  const Case cases[] = {
      {"absolute document",
       [&] { return platform_.openDocument(FileName::fromNative("/tmp/a b/c.txt")); },
       QUrl::fromLocalFile(QStringLiteral("/tmp/a b/c.txt"))},
      {"a name with Chinese, a blank, # and brackets",
       [&] { return platform_.openDocument(FileName::fromNative(sheet)); },
       QUrl::fromLocalFile(qs(sheet))},
      {"web page",
       [&] { return platform_.openWebPage("https://example.org/drillsheets/?a=1&b=2"); },
       QUrl(QStringLiteral("https://example.org/drillsheets/?a=1&b=2"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder.urls.clear();
    EXPECT_TRUE(c.open());
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.front(), c.expected);
  }
  recorder.urls.clear();
  EXPECT_TRUE(platform_.openDocument(FileName::fromNative(sheet)));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls.front().toLocalFile(), qs(sheet));  // the name comes back whole
  recorder.urls.clear();
  EXPECT_FALSE(platform_.openWebPage("not an address"));
  EXPECT_TRUE(recorder.urls.isEmpty());
}

// The tick counts milliseconds, as finely as a system tick count does: the coarse clock
// behind it moves every few milliseconds (Windows' tick count every 10 to 16), so a
// sleep of 100 ms shows as a little less or more, never as seconds or microseconds.
TEST_F(QtPlatformTest, TickCountAdvancesInMilliseconds) {
  const uint32_t first = platform_.tickCount();
  QTest::qSleep(100);
  const uint32_t elapsed = platform_.tickCount() - first;  // wraps like the system's count
  EXPECT_GE(elapsed, 80u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
}  // namespace drill

namespace drill {
namespace {

TEST_F(QtPlatformTest, TasksFromAnotherThreadRunOnTheWindowsThreadInOrder) {
  std::vector<int> ran;
  std::vector<bool> onWindowThread;
  std::thread server([this, &ran, &onWindowThread] {
    for (int i = 0; i < 3; ++i) {
      platform_.runOnWindowThread([&ran, &onWindowThread, i] {
        ran.push_back(i);
        onWindowThread.push_back(QThread::currentThread() == qApp->thread());
      });
    }
  });
  server.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop does";
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(onWindowThread, (std::vector<bool>{true, true, true}));
}

TEST_F(QtPlatformTest, ButtonTextIsReplacedByFormName) {
  auto* button = window_.findChild<QPushButton*>(QStringLiteral("课堂练习"));
  ASSERT_NE(button, nullptr);
  platform_.setButtonText("课堂练习", gbkText("结束练习"));
  EXPECT_EQ(button->text(), QStringLiteral("结束练习"));
  platform_.setButtonText("no such button", "x");  // nothing happens
}

}  // namespace
}  // namespace drill
