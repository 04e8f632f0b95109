// The tip a drop-down box shows for its chosen item (see combo_box.cpp).
#pragma once

#include "framework/combo_box.h"

// Shows the tip of the item chosen now; the dialog calls it when the user
// changes the choice.
void AfxShowChosenItemTip(CComboBox& box);
