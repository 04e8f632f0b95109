// One copy of the program per user session. The first copy to claim the
// session holds the claim while it runs; a copy started later finds it held
// and can ask the holder to show itself instead of running beside it.
//
// `key` names the program ("Tarnwick.Zentrik"): letters, digits, dots and
// dashes. On Windows the claim is a named mutex of the session's namespace
// and the request a named event; on Linux both are a local socket in the
// user's runtime directory ($XDG_RUNTIME_DIR). Only the user's own copies
// count. Where the claim cannot be made at all (no runtime directory that is
// the user's alone), it is granted: the program then runs unguarded rather
// than not at all.
#pragma once

#include <functional>
#include <memory>
#include <string>

class SessionClaim {
 public:
  virtual ~SessionClaim() = default;
  SessionClaim(const SessionClaim&) = delete;
  SessionClaim& operator=(const SessionClaim&) = delete;

 protected:
  SessionClaim() = default;
};

// Claims the session for `key`. While the returned claim lives,
// `onShowRequest` runs, on a thread of the claim's own, each time a later
// copy asks this one to show itself; destroying the claim waits until it is
// not running. Nullptr when another copy holds the claim.
std::unique_ptr<SessionClaim> ClaimSession(const std::string& key, std::function<void()> onShowRequest);

// Asks the copy that holds the claim for `key` to show itself, and lets it
// take the foreground. False when no copy holds it.
bool AskSessionHolderToShow(const std::string& key);
