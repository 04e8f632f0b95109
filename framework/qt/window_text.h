// The program's texts are 8-bit and may hold any byte (a receiver's capture
// is shown as it came), so they pass to and from the widgets byte for byte,
// as Latin-1. A text ends at its first NUL, as a window text does.
#pragma once

#include <QString>

#include <string>

QString ToWindowText(const std::string& text);
std::string FromWindowText(const QString& text);

// A multi-line edit separates its lines with CR LF. A lone CR or LF is no
// line break there; it is shown as its control picture and comes back as it
// went in, so a text survives the trip into the edit and back unchanged.
QString ToMultiLineText(const std::string& text);
// Reads the raw contents (QTextDocument::toRawText), where a line break is a
// paragraph separator and no-break spaces stay what they are.
std::string FromMultiLineText(const QString& text);
