// The about box: what it asks, and that only Yes opens the author's page, once.
#include "core/about.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "app/main_window.h"
#include "app/qt_platform.h"
#include "tests/app/gui_test_support.h"
#include "tests/support/fake_platform.h"

namespace drill {
namespace {

using testing::OnceVisible;
using testing::qs;
using testing::UrlRecorder;

constexpr const char* kUrl = "https://example.org/drillsheets/";

TEST(AboutTest, AsksOnceAndOpensThePageOnlyOnYes) {
  struct Case {
    MessageAnswer answer;
    size_t pagesOpened;
  };
  const Case cases[] = {{MessageAnswer::Yes, 1}, {MessageAnswer::No, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pagesOpened);
    testing::FakePlatform platform;
    platform.messageAnswers = {c.answer};
    showAbout(platform, "10000", kUrl);

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].message,
              "\xb2\xe9\xbf\xb4\xc6\xe4\xcb\xfb\xd7\xf7\xc6\xb7,\xc8\xb7\xb6\xa8.");
    // An information box with Yes and No that stays above every window.
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(platform.messages[0].modality, Modality::System);
    EXPECT_EQ(platform.messages[0].title, "\xd7\xf7\xd5\xdfQQ10000");
    ASSERT_EQ(platform.openedPages.size(), c.pagesOpened);
    if (c.pagesOpened) {
      EXPECT_EQ(platform.openedPages[0], kUrl);
    }
    // Nothing else is touched.
    EXPECT_TRUE(platform.setTextCalls.empty());
    EXPECT_TRUE(platform.appendCalls.empty());
    EXPECT_TRUE(platform.openedDocuments.empty());
  }
}

TEST(AboutTest, RealBoxAnsweredYesOpensTheBrowserOnceAndNoDoesNothing) {
  MainWindow window;
  QtPlatform platform(window);
  struct Case {
    QMessageBox::StandardButton answer;
    qsizetype pagesOpened;
  };
  const Case cases[] = {{QMessageBox::Yes, 1}, {QMessageBox::No, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    UrlRecorder browser({QStringLiteral("https")});
    QString title;
    OnceVisible<QMessageBox> answer([&](QMessageBox* box) {
      title = box->windowTitle();
      box->button(c.answer)->click();
    });
    showAbout(platform, "10000", kUrl);
    ASSERT_TRUE(answer.fired());
    EXPECT_EQ(title, qs("作者QQ10000"));
    ASSERT_EQ(browser.urls.size(), c.pagesOpened);
    if (c.pagesOpened) {
      EXPECT_EQ(browser.urls[0], QUrl(qs(kUrl)));
    }
  }
}

}  // namespace
}  // namespace drill
