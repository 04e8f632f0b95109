// The Win32 calls of the framework's buttons, edits and drop-down boxes,
// behind a header free of windows.h. Controls appear as void*; results and
// check states carry Windows' own values, which the framework's share.
#pragma once

#include <string>

namespace win32 {

int GetCheck(void* button);
void SetCheck(void* button, int state);

void SetEditSelection(void* edit, int start, int end);
void GetEditSelection(void* edit, int* start, int* end);

int ComboCount(void* box);
int ComboDelete(void* box, unsigned index);
int ComboAdd(void* box, const std::string& text);
int ComboSelect(void* box, int index);
int ComboSelected(void* box);
// Selects all of the box's text field.
void ComboSelectEditText(void* box);
// The text of the item at `index`; "" for a position that does not exist.
std::string ComboItemText(void* box, int index);
bool ComboDropped(void* box);
// Makes the open list as wide as its widest item needs in the box's font,
// and no narrower than the box.
void ComboFitDroppedWidth(void* box);

}  // namespace win32
