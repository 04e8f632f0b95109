/*
 * Hands out a captureless lookup that fetches the application object anew on each call.
 */
#include "settings/stored_port_map.h"

#include "framework/win_app.h"

PortMap StoredPortMap() {
  return [](const std::string& portName) -> std::string {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return {};
    return app->GetProfileString("Ports", portName, "");
  };
}
