// The claim is a named mutex in the session's own namespace (Local\), made by
// the first copy; a show request is a named auto-reset event beside it, which
// a thread of the holder waits on.
#include "platform/session_instance.h"

#include <windows.h>

#include <thread>
#include <utility>

namespace {

std::string MutexName(const std::string& key) { return "Local\\" + key + ".instance"; }
std::string EventName(const std::string& key) { return "Local\\" + key + ".show"; }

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
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, MutexName(key).c_str());
  if (mutex == nullptr) return std::make_unique<UnguardedClaim>();
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  const HANDLE showRequest = CreateEventA(nullptr, FALSE, FALSE, EventName(key).c_str());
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
