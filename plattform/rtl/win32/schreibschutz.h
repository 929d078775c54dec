// The read-only attribute of Windows: it keeps a name from being deleted or replaced, also by
// the program that keeps the attribute on its own files.
#pragma once

#include <windows.h>

// The attributes of an open file; INVALID_FILE_ATTRIBUTES when the system does not tell them.
DWORD AttributeVon(HANDLE h);

// Gives the open file these attributes (FILE_ATTRIBUTE_NORMAL for none); needs
// FILE_WRITE_ATTRIBUTES. Through the handle, since Windows XP has no call that takes one
// besides ntdll's, which every Windows has.
bool AttributeSetzen(HANDLE h, DWORD attribute);

// Runs aufruf with the read-only attribute taken off the file for that instant, when it has
// it, and puts it back afterwards, whatever aufruf did: a name of a read-only file can then
// be deleted, and the file keeps its attribute under any name it still has. h is open with
// FILE_READ_ATTRIBUTES and FILE_WRITE_ATTRIBUTES.
template <class F> auto OhneSchreibschutz(HANDLE h, F&& aufruf) {
    const DWORD attribute = AttributeVon(h);
    const bool geschuetzt =
        attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_READONLY) != 0;
    if (geschuetzt) {
        const DWORD ohne = attribute & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        AttributeSetzen(h, ohne != 0 ? ohne : FILE_ATTRIBUTE_NORMAL);
    }
    const auto ergebnis = aufruf();
    if (geschuetzt)
        AttributeSetzen(h, attribute);
    return ergebnis;
}
