/*
 * Converts between the program's byte strings and QVariant values, choosing string or byte array
 * by a round trip through UTF-8.
 */
#include "framework/qt/profile_text.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

QVariant ProfileValueFromText(const std::string& text) {
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  const QString unicode = QString::fromUtf8(bytes);
  // A lone byte E9 decodes to U+FFFD, which encodes as EF BF BD; the mismatch selects the byte
  // array.
  if (unicode.toUtf8() == bytes) return unicode;
  return bytes;
}

std::optional<std::string> ProfileTextFromValue(const QVariant& value) {
  QByteArray bytes;
  if (value.typeId() == QMetaType::QString) {
    bytes = value.toString().toUtf8();
  } else if (value.typeId() == QMetaType::QByteArray) {
    bytes = value.toByteArray();
  } else {
    return std::nullopt;
  }
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
