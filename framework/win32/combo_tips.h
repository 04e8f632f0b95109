// What the dialog tells its drop-down boxes of their notifications (see
// combo_box.cpp): the tip of the chosen item, and the list that has just
// closed.
#pragma once

#include "framework/combo_box.h"

// Shows the tip of the item chosen now; the dialog calls it when the user
// changes the choice.
void AfxShowChosenItemTip(CComboBox& box);

// Windows may report the choice made in the list after the list has closed
// (CBN_CLOSEUP before CBN_SELCHANGE): from CBN_CLOSEUP until the dialog has
// handled the messages already queued, the box counts as dropped.
void AfxNoteListClosed(CComboBox& box);
void AfxForgetClosedLists();
