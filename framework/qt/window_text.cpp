/*
 * Converts between the program's 8-bit strings and the QString texts of widgets. The multi-line
 * pair builds on the same Latin-1 mapping and adds the treatment of line ends.
 */
#include "framework/qt/window_text.h"

#include <string_view>

namespace {

// Both pictures lie above U+00FF, so no Latin-1 byte of a text can be mistaken for one.
constexpr char16_t kCarriageReturnPicture = u'\u240D';
constexpr char16_t kLineFeedPicture = u'\u240A';

// A character typed into a widget that has no 8-bit form.
constexpr char kUnrepresentable = '?';

std::string_view UpToNul(const std::string& text) {
  const std::string_view view(text);
  return view.substr(0, view.find('\0'));
}

char ToByte(QChar c) { return c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : kUnrepresentable; }

}  // namespace

QString ToWindowText(const std::string& text) {
  const std::string_view view = UpToNul(text);
  return QString::fromLatin1(view.data(), static_cast<qsizetype>(view.size()));
}

std::string FromWindowText(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) result += ToByte(c);
  return result;
}

QString ToMultiLineText(const std::string& text) {
  const QString latin = ToWindowText(text);
  QString shown;
  shown.reserve(latin.size());
  for (qsizetype i = 0; i < latin.size(); ++i) {
    const QChar c = latin.at(i);
    // The pair is tested before the lone CR: "a\r\nb\rc" becomes a, a line break, b, the CR
    // picture and c.
    if (c == u'\r' && i + 1 < latin.size() && latin.at(i + 1) == u'\n') {
      shown.append(u'\n');
      ++i;
    } else if (c == u'\r') {
      shown.append(QChar(kCarriageReturnPicture));
    } else if (c == u'\n') {
      shown.append(QChar(kLineFeedPicture));
    } else {
      shown.append(c);
    }
  }
  return shown;
}

std::string FromMultiLineText(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    if (c == u'\n' || c == QChar::ParagraphSeparator) {
      // The pictures are matched before ToByte, which would turn them into question marks.
      result += "\r\n";
    } else if (c == QChar(kCarriageReturnPicture)) {
      result += '\r';
    } else if (c == QChar(kLineFeedPicture)) {
      result += '\n';
    } else {
      result += ToByte(c);
    }
  }
  return result;
}
