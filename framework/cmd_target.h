// Anything that handles messages through a message map: windows and the
// application object.
#pragma once

class CMessageMap;

class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // The class's table of handlers; the base table is empty.
  virtual const CMessageMap& GetMessageMap() const;
};
