// Message maps: a class lists which of its member functions handle which
// message, and the dispatch looks the message up there. A map is a static
// table built from entries such as
//
//   static const CMessageMapOf<CMyDlg> map{
//       OnBnClicked(IDC_HIDE, &CMyDlg::OnHide),
//       OnCbnSelChange(IDC_PORT, &CMyDlg::OnSelChangePort),
//       OnWmTimer(&CMyDlg::OnSyncTimer),
//   };
//
// The first entry that matches a message handles it.
#pragma once

#include "framework/cmd_target.h"
#include "framework/win_types.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class CMessageMap {
 public:
  CMessageMap() = default;
  virtual ~CMessageMap() = default;
  CMessageMap(const CMessageMap&) = delete;
  CMessageMap& operator=(const CMessageMap&) = delete;

  // Runs the handler of the first matching entry on `target` and stores its
  // result; false when no entry matches.
  virtual bool Dispatch(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) const = 0;
};

template <class T>
struct MessageMapEntry {
  using Handler = std::function<LRESULT(T&, WPARAM, LPARAM)>;

  UINT message = 0;
  // For WM_COMMAND only: the notification code and the control or command id.
  WORD code = 0;
  WORD id = 0;
  Handler handler;

  MessageMapEntry(UINT entryMessage, WORD entryCode, WORD entryId, Handler entryHandler)
      : message(entryMessage), code(entryCode), id(entryId), handler(std::move(entryHandler)) {}

  // An entry naming a base class's handler serves in a derived class's map.
  template <class Base>
    requires(std::derived_from<T, Base> && !std::same_as<T, Base>)
  MessageMapEntry(const MessageMapEntry<Base>& base)
      : message(base.message), code(base.code), id(base.id), handler(base.handler) {}

  bool Matches(UINT candidate, WPARAM wParam) const {
    if (candidate != message) return false;
    return message != WM_COMMAND || (LOWORD(wParam) == id && HIWORD(wParam) == code);
  }
};

template <class T>
class CMessageMapOf final : public CMessageMap {
 public:
  explicit CMessageMapOf(std::initializer_list<MessageMapEntry<T>> entries) : m_entries(entries) {}

  bool Dispatch(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT& result) const override {
    for (const MessageMapEntry<T>& entry : m_entries) {
      if (entry.Matches(message, wParam)) {
        result = entry.handler(static_cast<T&>(target), wParam, lParam);
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<MessageMapEntry<T>> m_entries;
};

// A command (code 0) with that id: a menu item or a button's click.
template <class T>
MessageMapEntry<T> OnCommand(UINT id, void (T::*handler)()) {
  return {WM_COMMAND, BN_CLICKED, static_cast<WORD>(id), [handler](T& target, WPARAM, LPARAM) {
            (target.*handler)();
            return LRESULT{0};
          }};
}

template <class T>
MessageMapEntry<T> OnBnClicked(UINT id, void (T::*handler)()) {
  return OnCommand(id, handler);
}

// The user changed the selection of drop-down box `id`.
template <class T>
MessageMapEntry<T> OnCbnSelChange(UINT id, void (T::*handler)()) {
  return {WM_COMMAND, CBN_SELCHANGE, static_cast<WORD>(id), [handler](T& target, WPARAM, LPARAM) {
            (target.*handler)();
            return LRESULT{0};
          }};
}

// The list of drop-down box `id` is about to open.
template <class T>
MessageMapEntry<T> OnCbnDropDown(UINT id, void (T::*handler)()) {
  return {WM_COMMAND, CBN_DROPDOWN, static_cast<WORD>(id), [handler](T& target, WPARAM, LPARAM) {
            (target.*handler)();
            return LRESULT{0};
          }};
}

// WM_SYSCOMMAND: the command id (the low four bits are the system's) and
// lParam.
template <class T>
MessageMapEntry<T> OnWmSysCommand(void (T::*handler)(UINT, LPARAM)) {
  return {WM_SYSCOMMAND, 0, 0, [handler](T& target, WPARAM wParam, LPARAM lParam) {
            (target.*handler)(static_cast<UINT>(wParam), lParam);
            return LRESULT{0};
          }};
}

// WM_TIMER with the timer's id.
template <class T>
MessageMapEntry<T> OnWmTimer(void (T::*handler)(UINT_PTR)) {
  return {WM_TIMER, 0, 0, [handler](T& target, WPARAM wParam, LPARAM) {
            (target.*handler)(wParam);
            return LRESULT{0};
          }};
}

// Any message, with both parameters and the handler's result.
template <class T>
MessageMapEntry<T> OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
  return {message, 0, 0, [handler](T& target, WPARAM wParam, LPARAM lParam) {
            return (target.*handler)(wParam, lParam);
          }};
}
