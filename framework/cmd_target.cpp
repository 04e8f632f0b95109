/*
 * Returns one shared, empty message map, built on the first call.
 */
#include "framework/cmd_target.h"

#include "framework/message_map.h"

const CMessageMap& CCmdTarget::GetMessageMap() const {
  static const CMessageMapOf<CCmdTarget> empty{};
  return empty;
}
