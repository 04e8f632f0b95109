// Makes the toolkit widget for one control of a dialog template.
#pragma once

#include "framework/resources.h"

class CDialogUnits;
class QButtonGroup;
class QWidget;

// Creates the control as a child of `dialog`, at its place. Radio buttons
// join `radioGroup`, which the caller starts anew at each WS_GROUP.
QWidget* CreateControlWidget(const DialogControl& control, const CDialogUnits& units, QWidget& dialog,
                             QButtonGroup& radioGroup);
