#include "app/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QUrl>

#include "app/main_window.h"
#include "core/codepage.h"
#include "core/texts.h"
#include "core/tick_count.h"

namespace drill {
namespace {

QString fromInner(std::string_view text) { return QString::fromStdString(innerToUtf8(text)); }

Text toInner(const QString& text) { return utf8ToInner(text.toStdString()); }

// CR LF is one line break in the output box; the widget keeps breaks as "\n".
QString withWidgetBreaks(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLineEdit* editBox(MainWindow& window, Control control) {
  switch (control) {
    case Control::提示编辑框:
      return window.提示编辑框;
    case Control::生成数编辑框:
      return window.生成数编辑框;
    case Control::题库分隔符:
      return window.题库分隔符;
    case Control::题标编辑框:
      return window.题标编辑框;
    case Control::抽提数编辑框:
      return window.抽提数编辑框;
    case Control::左包裹答案符号:
      return window.左包裹答案符号;
    case Control::右包裹答案符号:
      return window.右包裹答案符号;
    case Control::填写格式编辑框:
      return window.填写格式编辑框;
    case Control::样本编辑框:
      return nullptr;
  }
  return nullptr;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton firstButtonOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::YesNo:
      return QMessageBox::Yes;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon iconFor(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

MessageAnswer answerFor(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Cancel;
  }
}

FileName nativeName(const QString& path) {
  return FileName::fromNative(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

}  // namespace

QStringList nameFilters(std::span<const FileFilter> filters) {
  QStringList result;
  for (const FileFilter& filter : filters) {
    QStringList patterns = fromInner(filter.patterns).split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == u"*.*") pattern = QStringLiteral("*");
    }
    result.append(fromInner(filter.description) + QStringLiteral(" (") + patterns.join(u' ') +
                  u')');
  }
  return result;
}

QtPlatform::QtPlatform(MainWindow& window) : window_(window) {}

Text QtPlatform::getControlText(Control control) {
  if (control == Control::样本编辑框) {
    return toInner(window_.样本编辑框->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
  }
  return toInner(editBox(window_, control)->text());
}

void QtPlatform::setControlText(Control control, std::string_view text) {
  if (control == Control::样本编辑框) {
    window_.样本编辑框->setPlainText(withWidgetBreaks(fromInner(text)));
    return;
  }
  QLineEdit* box = editBox(window_, control);
  box->setText(fromInner(text));
  // A new text shows from its start, as the box does for the text it opens with.
  box->setCursorPosition(0);
}

void QtPlatform::appendToEditBox(Control control, std::string_view text) {
  if (control != Control::样本编辑框) {
    QLineEdit* box = editBox(window_, control);
    box->end(false);
    box->insert(fromInner(text));
    return;
  }
  QPlainTextEdit* box = window_.样本编辑框;
  // Works on the document directly, so the read-only setting does not stop it.
  QTextCursor cursor(box->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(withWidgetBreaks(fromInner(text)));
  box->setTextCursor(cursor);
  box->ensureCursorVisible();
}

// Qt's own dialog, so that it looks and behaves the same on every system. On Escape it
// still reports a path built from the prompt: only the result of exec() tells a confirm
// from a cancel.
static QStringList runOpenDialog(MainWindow& window, std::string_view initialName,
                                 std::span<const FileFilter> filters, const FileName& folder,
                                 QFileDialog::FileMode mode) {
  QFileDialog dialog(&window);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The patterns stay out of sight: the descriptions already name them.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(mode);
  if (!folder.empty()) {
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder.native())));
  }
  const QStringList list = nameFilters(filters);
  if (!list.isEmpty()) {
    dialog.setNameFilters(list);
    dialog.selectNameFilter(list.first());
  }
  dialog.selectFile(fromInner(initialName));
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<FileName> QtPlatform::showOpenFileDialog(std::string_view initialName,
                                                       std::span<const FileFilter> filters,
                                                       const FileName& folder) {
  const QStringList chosen =
      runOpenDialog(window_, initialName, filters, folder, QFileDialog::ExistingFile);
  if (chosen.isEmpty()) return std::nullopt;
  return nativeName(chosen.first());
}

std::vector<FileName> QtPlatform::showOpenFilesDialog(std::string_view initialName,
                                                      std::span<const FileFilter> filters,
                                                      const FileName& folder) {
  std::vector<FileName> files;
  for (const QString& path :
       runOpenDialog(window_, initialName, filters, folder, QFileDialog::ExistingFiles)) {
    files.push_back(nativeName(path));
  }
  return files;
}

MessageAnswer QtPlatform::messageBox(std::string_view message, std::string_view title,
                                     MessageIcon icon, MessageButtons buttons, Modality modality) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return MessageAnswer::NotShown;
  }
  QMessageBox box(iconFor(icon), fromInner(title.empty() ? texts::defaultMessageTitle : title),
                  fromInner(message), buttonsFor(buttons));
  box.setDefaultButton(firstButtonOf(buttons));
  // No owner window; application-modal so that no other click starts a handler meanwhile.
  box.setWindowModality(Qt::ApplicationModal);
  if (modality == Modality::System) box.setWindowFlag(Qt::WindowStaysOnTopHint);

  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) return MessageAnswer::Cancel;
  return answerFor(box.standardButton(clicked));
}

bool QtPlatform::setClipboardText(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(fromInner(text), QClipboard::Clipboard);
  return true;
}

bool QtPlatform::openDocument(const FileName& path) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(path.native()));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

bool QtPlatform::openWebPage(std::string_view address) {
  if (!isOpenableWebAddress(address)) return false;
  const QUrl url(fromInner(address), QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

uint32_t QtPlatform::tickCount() { return drill::tickCount(); }

void QtPlatform::setButtonText(std::string_view formName, std::string_view text) {
  auto* button = window_.findChild<QPushButton*>(
      QString::fromUtf8(formName.data(), qsizetype(formName.size())), Qt::FindDirectChildrenOnly);
  if (button != nullptr) button->setText(fromInner(text));
}

void QtPlatform::runOnWindowThread(std::function<void()> task) {
  QMetaObject::invokeMethod(&window_, std::move(task), Qt::QueuedConnection);
}

}  // namespace drill
