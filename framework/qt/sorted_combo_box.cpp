/*
 * Keeps the sorted mark as a dynamic property on the box itself; an unmarked box reads false.
 */
#include "framework/qt/sorted_combo_box.h"

#include <QComboBox>

namespace {

constexpr char kSortedProperty[] = "meridaneSorted";

}  // namespace

void MarkSortedComboBox(QComboBox& box) { box.setProperty(kSortedProperty, true); }

bool IsSortedComboBox(const QComboBox& box) { return box.property(kSortedProperty).toBool(); }
