// The program's resources: dialog 102, menu 130, strings 101, 32771 and
// 32772, icon 128 and bitmap 129. The program makes this its resource module
// (AfxSetResourceHandle) before it creates its window.
#pragma once

#include "framework/resources.h"

const CResourceModule& ZentrikResources();
