// A scripted stand-in for the window and the desktop, for handler tests.
//
// Control texts start at the window's defaults (the ones the window takes); dialogs and message
// boxes answer from queues the test fills; every call that reaches the outside world is recorded in
// order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/platform.h"
#include "core/settings.h"

namespace drill::testing {

// Code-page-936 form of a UTF-8 literal, for writing expectations readably.
inline Text gbk(std::string_view utf8) { return utf8ToCp936(utf8); }

class FakePlatform : public Platform {
 public:
  // One scripted answer of an open-file dialog: confirmed native paths (several for the
  // multi-file dialog), or cancel.
  struct DialogAnswer {
    bool confirmed = false;
    std::string nativePath;              // used when confirmed
    std::vector<std::string> morePaths;  // further files, for the multi-file dialog
  };
  struct DialogCall {
    Text initialName;
    std::vector<FileFilter> filters;
    FileName folder;
    bool multiple = false;
  };
  struct MessageCall {
    Text message;
    Text title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    Modality modality = Modality::Application;
  };

  FakePlatform() {
    for (Control c : {Control::提示编辑框, Control::生成数编辑框, Control::题库分隔符,
                      Control::题标编辑框, Control::抽提数编辑框, Control::左包裹答案符号,
                      Control::右包裹答案符号, Control::样本编辑框, Control::填写格式编辑框}) {
      texts[c] = Text(defaultControlText(c));
    }
  }

  Text getControlText(Control control) override {
    ++reads[control];
    return texts[control];
  }
  void setControlText(Control control, std::string_view text) override {
    texts[control] = Text(text);
    setTextCalls.push_back({control, Text(text)});
  }
  void appendToEditBox(Control control, std::string_view text) override {
    texts[control] += text;
    appendCalls.push_back({control, Text(text)});
  }

  std::optional<FileName> showOpenFileDialog(std::string_view initialName,
                                             std::span<const FileFilter> filters,
                                             const FileName& folder) override {
    const DialogAnswer answer = nextAnswer(initialName, filters, folder, false);
    if (!answer.confirmed) return std::nullopt;
    return FileName::fromNative(answer.nativePath);
  }

  std::vector<FileName> showOpenFilesDialog(std::string_view initialName,
                                            std::span<const FileFilter> filters,
                                            const FileName& folder) override {
    const DialogAnswer answer = nextAnswer(initialName, filters, folder, true);
    std::vector<FileName> files;
    if (!answer.confirmed) return files;
    files.push_back(FileName::fromNative(answer.nativePath));
    for (const std::string& path : answer.morePaths) files.push_back(FileName::fromNative(path));
    return files;
  }

  MessageAnswer messageBox(std::string_view message, std::string_view title, MessageIcon icon,
                           MessageButtons buttons, Modality modality) override {
    messages.push_back({Text(message), Text(title), icon, buttons, modality});
    if (messageAnswers.empty()) return MessageAnswer::Ok;
    const MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }

  bool setClipboardText(std::string_view text) override {
    clipboardCalls.push_back(Text(text));
    clipboard = Text(text);
    return true;
  }

  bool openDocument(const FileName& path) override {
    openedDocuments.push_back(path);
    return true;
  }
  bool openWebPage(std::string_view address) override {
    openedPages.push_back(Text(address));
    return true;
  }

  uint32_t tickCount() override { return tick; }

  void setButtonText(std::string_view formName, std::string_view text) override {
    buttonTexts[std::string(formName)] = Text(text);
  }
  // Kept, as a window's event loop keeps them, until the test runs them on its own thread.
  void runOnWindowThread(std::function<void()> task) override {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
  }
  // Runs the waiting tasks in the order they came; gives how many ran.
  size_t runWindowTasks() {
    std::deque<std::function<void()>> waiting;
    {
      std::lock_guard lock(tasksMutex_);
      waiting.swap(tasks_);
    }
    for (auto& task : waiting) task();
    return waiting.size();
  }

  // Scripted inputs.
  std::map<Control, Text> texts;
  std::deque<DialogAnswer> dialogAnswers;    // empty queue: cancel
  std::deque<MessageAnswer> messageAnswers;  // empty queue: OK
  uint32_t tick = 1000;

  // Recorded outputs.
  std::map<Control, int> reads;  // getControlText calls per control
  std::vector<std::pair<Control, Text>> setTextCalls;
  std::vector<std::pair<Control, Text>> appendCalls;
  std::vector<DialogCall> dialogCalls;
  std::vector<MessageCall> messages;
  std::vector<Text> clipboardCalls;
  Text clipboard;
  std::vector<FileName> openedDocuments;
  std::vector<Text> openedPages;
  std::map<std::string, Text> buttonTexts;  // by form name

 private:
  std::mutex tasksMutex_;
  std::deque<std::function<void()>> tasks_;

  DialogAnswer nextAnswer(std::string_view initialName, std::span<const FileFilter> filters,
                          const FileName& folder, bool multiple) {
    dialogCalls.push_back({Text(initialName),
                           std::vector<FileFilter>(filters.begin(), filters.end()), folder,
                           multiple});
    DialogAnswer answer;
    if (!dialogAnswers.empty()) {
      answer = dialogAnswers.front();
      dialogAnswers.pop_front();
    }
    return answer;
  }
};

}  // namespace drill::testing
