// A dialog template as Windows takes it in memory: the DLGTEMPLATEEX record
// that CreateDialogIndirectParam builds the dialog from, in dialog units of
// the template's font.
#pragma once

#include "framework/resources.h"

#include <cstdint>
#include <vector>

// The record, without WS_VISIBLE (the dialog decides when it shows). A
// picture control is owner-drawn, so that its bitmap can keep its own
// proportions.
std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& dialog);
