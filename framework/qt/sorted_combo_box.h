// Whether a drop-down box's list sorts itself (the CBS_SORT style).
#pragma once

class QComboBox;

void MarkSortedComboBox(QComboBox& box);
bool IsSortedComboBox(const QComboBox& box);
