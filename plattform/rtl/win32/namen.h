// What Windows (and Wine beneath it) makes of a name: its full path, the path all links
// resolved, and under Wine the Unix name. The calls that Windows XP lacks are looked up when
// first used, so that the programs still load there.
#pragma once

#include <windows.h>

#include <string>

// The full path the system's own call makes of a name; "" when it makes none.
std::wstring VollerPfad(const std::wstring& name);

// The folder part of a full path, a drive's or share's root with its "\".
std::wstring OrdnerTeil(const std::wstring& voll);

// The path the system reaches when it opens the name, every link followed, in the form
// "\\?\C:\..."; "" where the system cannot tell (Windows XP) or the name opens nothing.
std::wstring Endpfad(const std::wstring& name);

// The Unix name Wine gives a Windows name; "" on Windows itself.
std::string UnixName(const std::wstring& name);

// True when the program runs under Wine.
bool UnterWine();
