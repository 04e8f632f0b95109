// The program's resources as data: dialog templates, menus, strings, icons and
// bitmaps, each found by its numeric id. The program describes them once (see
// res/) and hands them to the framework as its resource module; windows,
// menus and icons are then built from them by id.
#pragma once

#include "framework/win_types.h"

#include <span>
#include <string>
#include <vector>

// The kinds of control a dialog template places.
enum class ControlKind {
  DefPushButton,  // the button that Enter presses
  PushButton,
  GroupBox,
  Label,
  Picture,  // shows the bitmap resource named by `image`
  Edit,  // one line, or several with ES_MULTILINE (never wrapped)
  DropDown,  // a drop-down list with an editable text field above it
  RadioButton,
  CheckBox,
  Plot,  // points over a span of time, drawn by the framework (framework/plot.h)
};

// One control of a dialog template. Positions and sizes are in dialog units:
// a quarter of the dialog font's average character width horizontally, an
// eighth of its height vertically. A drop-down box's height is that of its
// dropped-down list. `style` holds WS_TABSTOP, WS_GROUP, WS_VSCROLL,
// WS_HSCROLL, ES_READONLY, ES_MULTILINE and CBS_SORT as they apply.
struct DialogControl {
  int id = IDC_STATIC;
  ControlKind kind = ControlKind::Label;
  std::string text;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;
  UINT image = 0;
};

// A dialog: its client size in dialog units, the point size of its font (the
// desktop's default sans serif), its caption and style (WS_VISIBLE shows it
// once created, WS_SYSMENU gives it a window menu), and its controls in tab
// order.
struct DialogTemplate {
  UINT id = 0;
  std::string caption;
  int cx = 0;
  int cy = 0;
  int pointSize = 8;
  DWORD style = 0;
  std::vector<DialogControl> controls;
};

// A menu item: a command with its text, a separator (no text, id 0), or a
// popup with items of its own.
struct MenuItemTemplate {
  std::string text;
  UINT id = 0;
  std::vector<MenuItemTemplate> popup;
};

struct MenuTemplate {
  UINT id = 0;
  std::vector<MenuItemTemplate> items;
};

struct StringResource {
  UINT id = 0;
  std::string text;
};

enum class ImageKind { Icon, Bitmap };

// An icon holds one PNG image per size; a bitmap holds one.
struct ImageResource {
  UINT id = 0;
  ImageKind kind = ImageKind::Icon;
  std::vector<std::span<const unsigned char>> pngs;
};

struct CResourceModule {
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuTemplate> menus;
  std::vector<StringResource> strings;
  std::vector<ImageResource> images;

  // The resource with that id, or nullptr.
  const DialogTemplate* FindDialog(UINT id) const;
  const MenuTemplate* FindMenu(UINT id) const;
  const StringResource* FindString(UINT id) const;
  const ImageResource* FindImage(UINT id, ImageKind kind) const;
};

// A module handle names where resources are loaded from; an icon handle is
// the loaded icon resource.
using HINSTANCE = const CResourceModule*;
using HICON = const ImageResource*;

// The module the framework loads resources from by default; the program sets
// it once before it creates its first window.
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();

// Icon `id` of `module`, or nullptr when the module has none.
HICON LoadIcon(HINSTANCE module, UINT id);

// String `id` of the resource module, or an empty text when it has none.
std::string AfxLoadString(UINT id);
