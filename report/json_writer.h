// Results for scripts: a JSON text written as it goes, one member or element
// at a time, the separators and the escaping of strings done here.
//
//   CJsonWriter json;
//   json.BeginObject().Field("status", "Synchronization OK.").Field("exit_code", 0).EndObject();
//   json.Text()  // {"status":"Synchronization OK.","exit_code":0}
//
// The program's texts are narrow strings of bytes (a device path may hold
// any). Valid UTF-8 is written as it is; any other byte is taken for the
// Latin-1 character of its value, so that the text is always valid JSON and
// every byte can be told back. Control characters are escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CJsonWriter {
 public:
  CJsonWriter& BeginObject();
  CJsonWriter& BeginObject(std::string_view key);
  CJsonWriter& EndObject();
  CJsonWriter& BeginArray(std::string_view key);
  CJsonWriter& EndArray();

  // Object members; an empty optional is written as null.
  CJsonWriter& Field(std::string_view key, std::string_view text);
  CJsonWriter& Field(std::string_view key, const char* text) { return Field(key, std::string_view(text)); }
  CJsonWriter& Field(std::string_view key, const std::string& text) { return Field(key, std::string_view(text)); }
  CJsonWriter& Field(std::string_view key, long long number);
  CJsonWriter& Field(std::string_view key, int number) { return Field(key, static_cast<long long>(number)); }
  CJsonWriter& Field(std::string_view key, bool value);
  // A number with `decimals` digits after the point; null when it is not
  // finite, which JSON cannot write.
  CJsonWriter& Field(std::string_view key, double number, int decimals);
  CJsonWriter& NullField(std::string_view key);
  CJsonWriter& Field(std::string_view key, const std::optional<std::string>& text);
  CJsonWriter& Field(std::string_view key, const std::optional<long long>& number);
  CJsonWriter& Field(std::string_view key, const std::vector<std::string>& texts);

  // Array elements.
  CJsonWriter& Element(std::string_view text);

  // What has been written; whole once every object and array begun has
  // ended.
  const std::string& Text() const { return m_text; }

 private:
  void Separate();
  void Key(std::string_view key);

  std::string m_text;
  // For each open object or array, whether it has a member yet.
  std::vector<bool> m_hasMember;
};

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);
