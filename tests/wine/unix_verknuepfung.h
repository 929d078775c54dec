// A symbolic link of the Unix file system, made from a Windows program under Wine.
#pragma once

#include <string>

// name -> ziel, both UTF-8; ziel as the link holds it. False when none could be made.
bool UnixVerknuepfungAnlegen(const std::string& ziel, const std::string& name);
