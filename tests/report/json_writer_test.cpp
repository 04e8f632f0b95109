// The JSON the commands print for scripts: strings escaped so that any bytes
// of the program's texts give valid JSON that says them back, and members,
// arrays and numbers as a JSON parser reads them.
#include "report/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(JsonWriter, EscapesWhatAJsonStringMayNotHoldAndKeepsValidUtf8) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"$GPRMC,103423.00,A*59", R"("$GPRMC,103423.00,A*59")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"line\r\nnext\ttab\b\f", R"("line\r\nnext\ttab\b\f")"},
      {std::string("nul\0esc\x1B del\x7F", 13), R"("nul\u0000esc\u001B del)" "\x7F" R"(")"},
      {"/dev/serial/by-id/usb-Gr\xC3\xBC\xC3\x9F" "e-\xE2\x82\xAC-\xF0\x9F\x9B\xB0",
       "\"/dev/serial/by-id/usb-Gr\xC3\xBC\xC3\x9F" "e-\xE2\x82\xAC-\xF0\x9F\x9B\xB0\""},
      // A UBX frame's sync bytes, and a code page's byte: not UTF-8.
      {"\xB5" "b\x62", R"("\u00B5bb")"},
      {"caf\xE9", R"("caf\u00E9")"},
      // Sequences that look like UTF-8 but are not: cut short, overlong, a
      // surrogate, past U+10FFFF.
      {"\xC3", R"("\u00C3")"},
      {"\xC0\xAF", R"("\u00C0\u00AF")"},
      {"\xE0\x80\xAF", R"("\u00E0\u0080\u00AF")"},
      {"\xED\xA0\x80", R"("\u00ED\u00A0\u0080")"},
      {"\xF4\x90\x80\x80", R"("\u00F4\u0090\u0080\u0080")"},
  };
  for (const Case& each : cases) {
    const std::string json = JsonString(each.text);
    EXPECT_EQ(json, each.json) << each.text;
    // A parser takes it and gives back the text: as it was where it was
    // UTF-8, its Latin-1 reading where it was not.
    const QJsonDocument parsed = QJsonDocument::fromJson(("[" + json + "]").c_str());
    ASSERT_TRUE(parsed.isArray()) << json;
    const auto size = static_cast<qsizetype>(each.text.size());
    QString expected = QString::fromUtf8(each.text.data(), size);
    if (expected.contains(QChar::ReplacementCharacter)) expected = QString::fromLatin1(each.text.data(), size);
    EXPECT_EQ(parsed.array().at(0).toString(), expected) << json;
  }
}

TEST(JsonWriter, WritesMembersArraysAndNumbersAParserReads) {
  CJsonWriter json;
  json.BeginObject()
      .Field("status", "Synchronization OK.")
      .Field("exit_code", 0)
      .Field("step_ms", std::optional<long long>(-153))
      .Field("may_be_late_ms", std::optional<long long>())
      .Field("offset_ms", -0.0625, 3)
      .Field("nan", std::nan(""), 3)
      .Field("stored", false)
      .Field("kinds", std::vector<std::string>{"$GPRMC", "$GPZDA"})
      .Field("none", std::vector<std::string>{})
      .BeginArray("ports");
  json.BeginObject().Field("port", "/dev/ttyUSB0").Field("baud", 38400).EndObject();
  json.BeginObject().Field("port", "COM3").BeginObject("line").Field("parity", "N").EndObject().EndObject();
  json.EndArray().EndObject();
  EXPECT_EQ(json.Text(),
            R"({"status":"Synchronization OK.","exit_code":0,"step_ms":-153,"may_be_late_ms":null,)"
            R"("offset_ms":-0.062,"nan":null,"stored":false,"kinds":["$GPRMC","$GPZDA"],"none":[],)"
            R"("ports":[{"port":"/dev/ttyUSB0","baud":38400},{"port":"COM3","line":{"parity":"N"}}]})");

  QJsonParseError error{};
  const QJsonObject parsed = QJsonDocument::fromJson(json.Text().c_str(), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  EXPECT_EQ(parsed["step_ms"].toInt(), -153);
  EXPECT_TRUE(parsed["may_be_late_ms"].isNull());
  EXPECT_EQ(parsed["ports"].toArray().at(1).toObject()["line"].toObject()["parity"].toString(), "N");
}

}  // namespace
