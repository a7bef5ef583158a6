// The live class's pages; see class_pages.h.
#include "live/class_pages.h"

#include "check/review_file.h"
#include "core/codepage.h"
#include "core/html_text.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

// Inner-form text is converted to UTF-8 and then escaped, so each text from texts:: or from a
// pupil reaches the page as escaped UTF-8.
std::string html(std::string_view inner) { return htmlEscape(innerToUtf8(inner)); }

// The frame every page shares: UTF-8, scaled for tablets, a large plain font.
std::string pageFrame(std::string_view title, std::string_view body,
                      std::string_view head = std::string_view()) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  // `head` goes in unescaped, ahead of the title, because callers pass markup such as the teacher
  // page's meta tags.
  page += head;
  page += "<title>";
  page += html(title);
  page +=
      "</title><style>"
      "body{font-size:22px;line-height:1.5;margin:1em;max-width:40em}"
      "input,select,button{font-size:22px}"
      "fieldset{margin:0 0 1em 0;border:1px solid #999}"
      "label{display:block;padding:.2em 0}"
      "input[type=radio]{width:1.2em;height:1.2em}"
      ".message{color:#b00000;font-weight:bold}"
      ".score{font-size:40px;font-weight:bold}"
      ".address{font-size:36px;font-family:monospace}"
      "</style></head><body>\n";
  // The body is inserted as given; each caller escapes its own texts while building it.
  page += body;
  page += "</body></html>\n";
  return page;
}

std::string messageLine(std::string_view message) {
  // No message gives no paragraph at all, rather than an empty red one.
  if (message.empty()) return {};
  return "<p class=\"message\">" + html(message) + "</p>\n";
}

}  // namespace

std::string namePage(std::span<const Text> roster, std::string_view message, std::string_view name,
                     std::string_view number) {
  std::string body = "<h1>" + html(texts::livePageTitle) + "</h1>\n" + messageLine(message);
  body += "<form method=\"post\" action=\"/enter\" accept-charset=\"utf-8\">\n<p><label>";
  body += html(texts::liveNameLabel);
  // Without a class list the name is typed, required and at most 20 characters; with one it is
  // picked.
  if (roster.empty()) {
    body += " <input type=\"text\" name=\"name\" maxlength=\"20\" required value=\"" + html(name) +
            "\">";
  } else {
    // The first option's empty value makes `required` refuse a submit until a name is picked; an
    // entry equal to `name` comes back selected.
    body += " <select name=\"name\" required><option value=\"\">" + html(texts::livePickName) +
            "</option>";
    for (const Text& pupil : roster) {
      body += "<option value=\"" + html(pupil) + "\"" + (pupil == name ? " selected" : "") + ">" +
              html(pupil) + "</option>";
    }
    body += "</select>";
  }
  // The 学号 box is not required, so an empty number is posted as typed.
  body += "</label></p>\n<p><label>" + html(texts::liveNumberLabel) +
          " <input type=\"text\" name=\"number\" maxlength=\"20\" value=\"" + html(number) +
          "\"></label></p>\n<p><button type=\"submit\">" + html(texts::liveStartButton) +
          "</button></p>\n</form>\n";
  return pageFrame(texts::livePageTitle, body);
}

std::string sheetPage(std::string_view pupil, const PupilSheet& sheet, std::string_view sheetId,
                      const SheetAnswers& answers, std::string_view message) {
  std::string body = "<h1>" + html(pupil) + "</h1>\n<p>" + html(texts::liveHello) + "</p>\n" +
                     messageLine(message);
  // sheetId is escaped without the inner-form conversion and is posted back unchanged with the
  // answers.
  body +=
      "<form method=\"post\" action=\"/hand-in\" accept-charset=\"utf-8\">\n"
      "<input type=\"hidden\" name=\"sheet\" value=\"" +
      htmlEscape(sheetId) + "\">\n";
  for (size_t q = 0; q < sheet.questions.size(); ++q) {
    const SheetQuestion& question = sheet.questions[q];
    // Field names and values are 1-based: the third question's second option posts q3=2.
    const std::string field = "q" + std::to_string(q + 1);
    body += "<fieldset><legend>" + html(question.number) + ":" + html(question.question) +
            "</legend>\n";
    for (size_t o = 0; o < question.options.size(); ++o) {
      // Empty `answers` checks nothing; otherwise answers[q] is compared with the 0-based option
      // index. labels is indexed with options, one label per option.
      const bool checked = q < answers.size() && answers[q] == o;
      body += "<label><input type=\"radio\" name=\"" + field + "\" value=\"" +
              std::to_string(o + 1) + "\"" + (checked ? " checked" : "") + "> " +
              html(question.labels[o]) + html(question.options[o]) + "</label>\n";
    }
    body += "</fieldset>\n";
  }
  body +=
      "<p><button type=\"submit\">" + html(texts::liveHandInButton) + "</button></p>\n</form>\n";
  return pageFrame(texts::livePageTitle, body);
}

std::string resultPage(std::string_view pupil, const SheetMarks& marks, std::string_view message) {
  std::string body = "<h1>" + html(pupil) + " " + html(texts::liveResultTitle) + "</h1>\n" +
                     messageLine(message) + "<p class=\"score\">" + html(scoreText(marks)) +
                     "</p>\n";
  // Each line of the review header becomes its own paragraph.
  for (std::string_view line : splitLineViews(marks.header)) body += "<p>" + html(line) + "</p>\n";
  bool listed = false;
  // Only marks that are not Right are listed; the heading and list open at the first such mark,
  // and `listed` later chooses between closing the list and the all-right line. An empty answer
  // shows as unanswered.
  for (const QuestionMark mark : marks.questions) {
    if (mark.outcome == Outcome::Right) continue;
    if (!listed) body += "<h2>" + html(texts::liveWrongList) + "</h2>\n<ul>\n";
    listed = true;
    body += "<li>" + html(mark.number) + ":" + html(mark.question) + "<br>" +
            html(texts::liveYourAnswer) +
            (mark.answer.empty() ? html(texts::liveUnanswered) : html(mark.answer)) + ", " +
            html(texts::liveRightAnswer) + html(mark.rightLetter) + "</li>\n";
  }
  if (listed) {
    body += "</ul>\n";
  } else {
    body += "<p>" + html(texts::liveAllRight) + "</p>\n";
  }
  return pageFrame(texts::livePageTitle, body);
}

std::string messagePage(std::string_view message) {
  const std::string body =
      messageLine(message) + "<p><a href=\"/\">" + html(texts::liveBack) + "</a></p>\n";
  return pageFrame(texts::livePageTitle, body);
}

std::string teacherPage(std::span<const std::string> addresses, std::string_view qrSvg,
                        std::string_view status, std::span<const TeacherRow> rows,
                        std::string_view reportPath) {
  std::string body = "<h1>" + html(status) + "</h1>\n<p>" + html(texts::liveAddresses) + "</p>\n";
  for (const std::string& address : addresses) {
    // Addresses are plain std::strings, not inner form, so they are escaped without conversion.
    body += "<p class=\"address\">" + htmlEscape(address) + "</p>\n";
  }
  // The SVG goes in as markup; an empty one, for an address too long to encode, draws nothing.
  body += qrSvg;
  body += "\n<table border=\"1\" cellpadding=\"4\">\n";
  for (const TeacherRow& row : rows) {
    // An empty score shows the not-handed-in text.
    body += "<tr><td>" + html(row.pupil) + "</td><td>" +
            html(row.score.empty() ? Text(texts::liveNotHandedIn) : row.score) + "</td></tr>\n";
  }
  body += "</table>\n<p><a href=\"" + htmlEscape(reportPath) + "\">" +
          html(texts::liveTeacherTitle) + "</a></p>\n";
  // The page reloads every five seconds, and no-referrer keeps its own address from being sent
  // when the report link is followed.
  return pageFrame(texts::liveTeacherTitle, body,
                   "<meta http-equiv=\"refresh\" content=\"5\"><meta name=\"referrer\" "
                   "content=\"no-referrer\">");
}

}  // namespace drill
