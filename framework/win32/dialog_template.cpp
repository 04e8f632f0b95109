#include "framework/win32/dialog_template.h"

#include "framework/win32/program_text.h"

#include <string>

namespace {

// Windows' values of the styles and classes below; this file cannot take
// them from windows.h, whose names the framework's own types share.
constexpr DWORD kWsPopup = 0x80000000;
constexpr DWORD kWsChild = 0x40000000;
constexpr DWORD kWsCaption = 0x00C00000;
constexpr DWORD kWsBorder = 0x00800000;
constexpr DWORD kWsExClientEdge = 0x00000200;
constexpr DWORD kWsExAppWindow = 0x00040000;
constexpr DWORD kDsSetFont = 0x40;
constexpr DWORD kDsModalFrame = 0x80;
// With DS_SETFONT: "MS Shell Dlg" is the system's dialog font of the day.
constexpr DWORD kDsFixedSys = 0x08;
constexpr DWORD kBsPushButton = 0x0;
constexpr DWORD kBsDefPushButton = 0x1;
constexpr DWORD kBsAutoCheckBox = 0x3;
constexpr DWORD kBsGroupBox = 0x7;
constexpr DWORD kBsAutoRadioButton = 0x9;
constexpr DWORD kSsLeft = 0x0;
constexpr DWORD kSsOwnerDraw = 0xD;
constexpr DWORD kSsCenterImage = 0x200;
// The tallest label, in dialog units, that holds one line of text.
constexpr int kOneLineLabel = 14;
constexpr DWORD kEsAutoVScroll = 0x40;
constexpr DWORD kEsAutoHScroll = 0x80;
constexpr DWORD kCbsDropDown = 0x2;
constexpr DWORD kCbsAutoHScroll = 0x40;
constexpr WORD kButtonClass = 0x80;
constexpr WORD kEditClass = 0x81;
constexpr WORD kStaticClass = 0x82;
constexpr WORD kComboBoxClass = 0x85;
constexpr WORD kNormalWeight = 400;
constexpr unsigned char kDefaultCharset = 1;

// The styles a template's own bits pass on to Windows.
constexpr DWORD kPassedOn = WS_TABSTOP | WS_GROUP | WS_VSCROLL | WS_HSCROLL | ES_READONLY;

// What ClassOf decides for one control; exStyle stays 0 for every kind but Edit.
struct ControlClass {
  WORD windowClass;
  DWORD style;
  DWORD exStyle = 0;
};

ControlClass ClassOf(const DialogControl& control) {
  const DWORD own = control.style & kPassedOn;
  switch (control.kind) {
    case ControlKind::DefPushButton: return {kButtonClass, kBsDefPushButton | own};
    case ControlKind::PushButton: return {kButtonClass, kBsPushButton | own};
    case ControlKind::GroupBox: return {kButtonClass, kBsGroupBox | own};
    case ControlKind::RadioButton: return {kButtonClass, kBsAutoRadioButton | own};
    case ControlKind::CheckBox: return {kButtonClass, kBsAutoCheckBox | own};
    // A label of one line has its text centred on its height, as an edit's
    // is, so that a label and its field read on one line; a taller one
    // wraps its text from the top.
    case ControlKind::Label:
      return {kStaticClass, kSsLeft | (control.cy <= kOneLineLabel ? kSsCenterImage : 0) | own};
    case ControlKind::Picture: return {kStaticClass, kSsOwnerDraw | own};
    case ControlKind::Plot: return {kStaticClass, kSsOwnerDraw | own};
    // A multi-line edit never wraps: it scrolls sideways instead.
    case ControlKind::Edit:
      return {kEditClass,
              kWsBorder | kEsAutoHScroll | own | ((control.style & ES_MULTILINE) != 0 ? ES_MULTILINE | kEsAutoVScroll : 0),
              kWsExClientEdge};
    case ControlKind::DropDown:
      return {kComboBoxClass, kCbsDropDown | kCbsAutoHScroll | WS_VSCROLL | (control.style & CBS_SORT) | own};
  }
  return {kStaticClass, kSsLeft};
}

class CTemplateWriter {
 public:
  void Word(WORD value) { m_words.push_back(value); }
  void Dword(DWORD value) {
    // Low word first, as a little-endian DWORD lies in memory: 0x80C000C8 goes out as 0x00C8, then
    // 0x80C0.
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  // A negative coordinate keeps its two's complement form: -1 becomes 0xFFFF.
  void Short(int value) { Word(static_cast<WORD>(static_cast<std::int16_t>(value))); }
  void Text(const std::string& text) {
    for (const wchar_t c : WideFromProgramText(text)) Word(static_cast<WORD>(c));
    // The terminating NUL is written for an empty text too, where it alone stands for "no text".
    Word(0);
  }
  void AlignToDword() {
    // An odd count of words ends 2 bytes past a DWORD boundary: 33 words get one zero word and
    // become 34, which is 68 bytes.
    if (m_words.size() % 2 != 0) Word(0);
  }
  std::vector<std::uint16_t> Take() { return std::move(m_words); }

 private:
  std::vector<std::uint16_t> m_words;
};

}  // namespace

std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& dialog) {
  CTemplateWriter writer;
  writer.Word(1);  // the extended form
  writer.Word(0xFFFF);
  writer.Dword(0);  // help id
  writer.Dword(kWsExAppWindow);
  writer.Dword(kWsPopup | kWsCaption | kDsModalFrame | kDsSetFont | kDsFixedSys | (dialog.style & WS_SYSMENU));
  writer.Word(static_cast<WORD>(dialog.controls.size()));
  writer.Short(0);
  writer.Short(0);
  writer.Short(dialog.cx);
  writer.Short(dialog.cy);
  writer.Word(0);  // no menu
  writer.Word(0);  // the standard dialog class
  writer.Text(dialog.caption);
  writer.Word(static_cast<WORD>(dialog.pointSize));
  writer.Word(kNormalWeight);
  writer.Word(static_cast<WORD>(kDefaultCharset << 8));  // not italic, then the character set
  writer.Text("MS Shell Dlg");
  for (const DialogControl& control : dialog.controls) {
    const ControlClass windowClass = ClassOf(control);
    writer.AlignToDword();
    writer.Dword(0);  // help id
    writer.Dword(windowClass.exStyle);
    writer.Dword(kWsChild | WS_VISIBLE | windowClass.style);
    writer.Short(control.x);
    writer.Short(control.y);
    writer.Short(control.cx);
    writer.Short(control.cy);
    writer.Dword(static_cast<DWORD>(control.id));
    writer.Word(0xFFFF);
    writer.Word(windowClass.windowClass);
    const bool bDrawn = control.kind == ControlKind::Picture || control.kind == ControlKind::Plot;
    writer.Text(bDrawn ? std::string() : control.text);
    writer.Word(0);  // no creation data
  }
  return writer.Take();
}
