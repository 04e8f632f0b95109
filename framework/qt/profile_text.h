// How one of the program's texts is kept as a value in the settings file.
//
// The program's texts are byte strings. Those that are valid UTF-8 (all
// ASCII ones among them) are stored as strings, so the file shows them as
// they are and a hand edit reads back as typed; QSettings quotes or escapes
// commas, quotes, backslashes, '=', ';', '#', blanks at either end and a
// leading '@', so they come back unchanged. Any other text (a Latin-1 byte, a
// cut multi-byte sequence, or a leading byte-order mark, which the UTF-8
// decoder drops) would not survive QString unchanged and is stored as a byte
// array instead, shown in the file as @ByteArray(...) with \x escapes.
#pragma once

#include <QVariant>

#include <optional>
#include <string>

QVariant ProfileValueFromText(const std::string& text);

// The text a stored value holds; nothing when the value is not one text, as
// with a hand-written list (a,b without quotes) or another type.
std::optional<std::string> ProfileTextFromValue(const QVariant& value);
