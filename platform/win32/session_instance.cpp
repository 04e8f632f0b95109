// The claim is a named mutex in the session's own namespace (Local\), made by
// the first copy; a show request is a named auto-reset event beside it, which
// a thread of the holder waits on.
//
// Both carry a security descriptor of their own. Without one they would get
// the creator's default, which for an elevated copy (the logon task, "Run as
// administrator") lets only administrators in: an unelevated copy of the
// same user, whose administrators' group is for denying only, would be
// refused them, and would have run beside the first. So the user who made
// them may use them with any token, and the session's interactive user
// (another account elevated over the shoulder of a standard user) may wait
// on the mutex and signal the event. A copy that is refused the mutex all
// the same counts it as held: something holds it.
#include "platform/session_instance.h"

#include "platform/win32/process_account.h"
#include "platform/win32/security_attributes.h"

#include <windows.h>

#include <thread>
#include <utility>

namespace {

std::string MutexName(const std::string& key) { return "Local\\" + key + ".instance"; }
std::string EventName(const std::string& key) { return "Local\\" + key + ".show"; }

// All rights for the system, administrators and the process's own account
// (whatever its token), `interactiveRights` for the session's interactive
// user.
std::string ClaimObjectSddl(const std::string& userSid, DWORD interactiveRights) {
  std::string sddl = "D:(A;;GA;;;SY)(A;;GA;;;BA)";
  if (!userSid.empty()) sddl += "(A;;GA;;;" + userSid + ")";
  char rights[16];
  wsprintfA(rights, "0x%08lx", interactiveRights);
  return sddl + "(A;;" + rights + ";;;IU)";
}

class Win32SessionClaim final : public SessionClaim {
 public:
  Win32SessionClaim(HANDLE mutex, HANDLE showRequest, HANDLE stop, std::function<void()> onShowRequest)
      : m_mutex(mutex), m_showRequest(showRequest), m_stop(stop), m_onShowRequest(std::move(onShowRequest)) {
    m_thread = std::thread([this] { Serve(); });
  }

  ~Win32SessionClaim() override {
    SetEvent(m_stop);
    m_thread.join();
    CloseHandle(m_showRequest);
    CloseHandle(m_stop);
    CloseHandle(m_mutex);
  }

 private:
  void Serve() {
    const HANDLE waitFor[] = {m_showRequest, m_stop};
    while (WaitForMultipleObjects(2, waitFor, FALSE, INFINITE) == WAIT_OBJECT_0) m_onShowRequest();
  }

  const HANDLE m_mutex;
  const HANDLE m_showRequest;
  const HANDLE m_stop;
  const std::function<void()> m_onShowRequest;
  std::thread m_thread;
};

// Where Windows will not make the objects, the program runs unguarded.
class UnguardedClaim final : public SessionClaim {};

}  // namespace

std::unique_ptr<SessionClaim> ClaimSession(const std::string& key, std::function<void()> onShowRequest) {
  const std::string userSid = ProcessUserSid();
  SecurityAttributes mutexSecurity(ClaimObjectSddl(userSid, SYNCHRONIZE));
  const HANDLE mutex = CreateMutexA(mutexSecurity.Get(), FALSE, MutexName(key).c_str());
  if (mutex == nullptr) {
    if (GetLastError() == ERROR_ACCESS_DENIED) return nullptr;
    return std::make_unique<UnguardedClaim>();
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  SecurityAttributes eventSecurity(ClaimObjectSddl(userSid, SYNCHRONIZE | EVENT_MODIFY_STATE));
  const HANDLE showRequest = CreateEventA(eventSecurity.Get(), FALSE, FALSE, EventName(key).c_str());
  const HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (showRequest == nullptr || stop == nullptr) {
    if (showRequest != nullptr) CloseHandle(showRequest);
    if (stop != nullptr) CloseHandle(stop);
    CloseHandle(mutex);
    return std::make_unique<UnguardedClaim>();
  }
  return std::make_unique<Win32SessionClaim>(mutex, showRequest, stop, std::move(onShowRequest));
}

bool AskSessionHolderToShow(const std::string& key) {
  const HANDLE showRequest = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName(key).c_str());
  if (showRequest == nullptr) return false;
  // Windows lets only the foreground's process hand the foreground on.
  AllowSetForegroundWindow(ASFW_ANY);
  const bool sent = SetEvent(showRequest) != FALSE;
  CloseHandle(showRequest);
  return sent;
}
