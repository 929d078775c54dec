#include <windows.h>

#include "breit_utf8.h"
#include "festhalten.h"

// Read access, share mode 0: every other open of the file's data fails with a sharing
// violation, as long as this handle is open.
TFestgehalten::TFestgehalten(const std::string& name)
    : FHandle(::CreateFileW(BreitAusUtf8(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                            nullptr)) {}

TFestgehalten::~TFestgehalten() {
    Loslassen();
}

bool TFestgehalten::Gehalten() const {
    return FHandle != INVALID_HANDLE_VALUE;
}

void TFestgehalten::Loslassen() {
    if (Gehalten())
        ::CloseHandle(FHandle);
    FHandle = INVALID_HANDLE_VALUE;
}
