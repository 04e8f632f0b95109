// The history window: the steps of the last day and week, and the drift.
#pragma once

#include "framework/resources.h"

DialogTemplate HistoryDialogTemplate();
