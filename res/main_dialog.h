// Dialog template 102: the main window.
#pragma once

#include "framework/resources.h"

DialogTemplate MainDialogTemplate();
