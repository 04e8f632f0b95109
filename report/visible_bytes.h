// How the monitor shows received bytes that are not text. A receiver may send
// binary frames beside its sentences (u-blox UBX, SiRF), and a glitching line
// brings NUL bytes; in an edit box or on a terminal those would vanish, cut
// the text short or garble it. Each such byte shows as \xNN instead, two
// upper-case hexadecimal digits: NUL as \x00, UBX's sync bytes as \xB5b.
// Printable ASCII (space to '~'), tab, CR and LF show as they are, so the
// sentences read as before. The form is for the eye only: the bytes
// themselves are what is analysed and saved.
#pragma once

#include <string>
#include <string_view>

std::string VisibleBytes(std::string_view bytes);
