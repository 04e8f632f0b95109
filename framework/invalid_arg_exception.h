// The framework's invalid-argument error: an operation given an argument it
// cannot use throws it, which abandons the handler that called it. The
// window's dispatch catches it and tells the user (see AfxCallWndProc).
#pragma once

#include <exception>

class CInvalidArgException : public std::exception {
 public:
  const char* what() const noexcept override { return "An invalid argument was encountered."; }
};

[[noreturn]] inline void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
