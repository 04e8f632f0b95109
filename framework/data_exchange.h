// Data exchange between a dialog's fields and its controls. DoDataExchange
// lists the pairs; UpdateData(FALSE) writes every field into its control,
// UpdateData(TRUE) reads them back in the same order and validates. A value
// that fails is reported with a message box, its control gets the focus
// (an edit with its whole text selected), and the exchange stops there.
#pragma once

#include "framework/win_types.h"

#include <exception>
#include <string>

class CDialog;
class CEdit;
class CWnd;

// Ends an exchange that failed; UpdateData catches it.
class CUserException : public std::exception {
 public:
  const char* what() const noexcept override { return "the data exchange failed"; }
};

class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  // TRUE when reading the controls into the fields.
  const BOOL m_bSaveAndValidate;
  CDialog* const m_pDlgWnd;

  // The control about to be exchanged; a failure from now on goes back to
  // it. A missing control is a programming error.
  CWnd& PrepareCtrl(int nIDC);
  CEdit& PrepareEditCtrl(int nIDC);
  [[noreturn]] void Fail();

 private:
  CWnd* m_pLastControl = nullptr;
  CEdit* m_pLastEdit = nullptr;
};

// An integer, written with "%d". Read as "%d" reads it from the first 63
// characters: blanks skipped, an optional sign and digits, anything after
// ignored. No integer there fails with "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// A text, unchanged either way.
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// When reading: a value outside minVal to maxVal fails with "Please enter an
// integer between <minVal> and <maxVal>." and an exclamation icon.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
// Makes `rControl` stand for control nIDC, at the first exchange only.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The position of the checked button in the radio group that begins at nIDC,
// -1 when none is; written, any other value checks none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// 1 checked, 0 not; written, a value outside 0 to 2 is first set to 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
